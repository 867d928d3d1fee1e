/// Finds the control that an arrow key leads to, from where things lie on the screen.
#pragma once

#include <QQuickItem>

namespace vesko {

/// The nearest tab stop inside `area` in the direction of `arrow`, or null. The search widens one ancestor of
/// `from` at a time, so a row is used up before it is left; panes that stand side by side are crossed only
/// sideways. When `from` is not a control, the answer is the first one on show.
[[nodiscard]] QQuickItem* find_focus_neighbour(QQuickItem& area, QQuickItem* from, Qt::Key arrow);

/// The tab stop on show inside `area` that lies nearest to `place`, a rectangle of the scene: first by the
/// rows between them, then sideways. Null when there is none.
[[nodiscard]] QQuickItem* find_focus_near(QQuickItem& area, const QRectF& place);

/// Whether `item` is a `Flickable`, which has no public C++ class.
[[nodiscard]] bool is_flickable(const QQuickItem& item);

} // namespace vesko
