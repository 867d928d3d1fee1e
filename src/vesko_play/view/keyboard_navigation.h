/// Makes the interface usable without a pointer: arrows move the focus, and the focus is kept in sight.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vesko {

class KeyboardNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The user last moved about with the keyboard, not with the pointer.
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    explicit KeyboardNavigation(QObject* parent = nullptr);

    [[nodiscard]] bool active() const { return active_; }

    /// Moves the focus within `area` when `key` is an arrow; says whether it moved. A move made for another
    /// key, as Enter in the search field makes one, shows the focus as an arrow's does.
    Q_INVOKABLE bool move(QQuickItem* area, int key);
    /// Gives the focus to the control nearest to `place`, a rectangle of the scene, among those on show in
    /// the page that scrolls `item`: once what had the focus there has gone, what took its place. Says
    /// whether any did.
    Q_INVOKABLE bool focus_near(QQuickItem* item, QRectF place);
    /// Unless a control in `area` has the focus, gives it to the first one on show there, as read: from the
    /// top, then from the left. Says whether a control in `area` has the focus.
    Q_INVOKABLE bool focus_first(QQuickItem* area);
    /// Scrolls the views of `page`, a focus scope, back to their start and lets go of the control that it
    /// holds, so that `focus_first` finds its first control once it has the focus again.
    Q_INVOKABLE void start_over(QQuickItem* page);
    /// Keeps the delegates of a list or grid view in the order in which it shows them, which Tab follows: a
    /// view adds a delegate that it makes after the others, as for a card put in front or scrolled back into
    /// sight.
    Q_INVOKABLE void keep_tab_order(QQuickItem* view);
    /// Has Tab from outside `scope`, a focus scope, come into it at the control that the scope holds, as an
    /// arrow does, rather than at its first or last.
    Q_INVOKABLE void enter_at_held_focus(QQuickItem* scope);

Q_SIGNALS:
    void activeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void set_active(bool active);
    /// Watches the control that has the focus, so that the focus goes on to another when it hides.
    void watch(QQuickItem* focus);
    void replace_hidden(QQuickItem* focus);
    /// Where Tab from `focus` leads: into a scope entered at its held control, that control. Null elsewhere.
    QQuickItem* tab_entry(QQuickItem& focus, bool forward) const;

    bool active_ = false;
    QMetaObject::Connection hiding_;
    QList<QPointer<QQuickItem>> held_entries_;
};

} // namespace vesko
