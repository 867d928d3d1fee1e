pragma ComponentBehavior: Bound
import QtQuick
import "../../components"
import "../../theme"

// Everything before a list is open: the profile picker and the three forms that it leads to.
FocusArea {
    id: root

    required property var login
    required property url logoUrl
    required property var covers
    property string editedProfileId
    // The name of the profile or button of the picker that the person comes back from, which takes the focus there.
    property string returnTo
    readonly property bool signingIn: page.component === accountForm

    signal opened

    function showPicker(from: string) {
        returnTo = from;
        page.component = picker;
    }

    focus: true

    Connections {
        // A form filled in for an account's profile means nothing once the account is gone.
        function onSessaoContaEncerrada() {
            if (!root.signingIn) {
                root.showPicker("");
            }
        }

        target: root.login
    }

    CoverWall {
        anchors.fill: parent
        covers: root.covers
    }

    Image {
        x: Theme.gutter
        y: Theme.px(28)
        height: Theme.px(36)
        fillMode: Image.PreserveAspectFit
        mipmap: true
        source: root.logoUrl
        visible: page.component === picker || root.height > Theme.px(740)

        Accessible.role: Accessible.Graphic
        Accessible.name: "Vesko Play"
    }

    Slot {
        id: page

        anchors.fill: parent
        component: picker
        focus: true
    }

    Component {
        id: picker

        ProfilePicker {
            login: root.login
            returnTo: root.returnTo

            onEditRequested: profileId => {
                root.editedProfileId = profileId;
                page.component = profileForm;
            }
            onOpened: root.opened()
            onQuickAccessRequested: page.component = quickAccessForm
            onSignInRequested: page.component = accountForm
        }
    }

    Component {
        id: profileForm

        ProfileForm {
            login: root.login
            profileId: root.editedProfileId

            onDismissed: root.showPicker(`profile:${root.editedProfileId}`)
            onOpened: root.opened()
        }
    }

    Component {
        id: quickAccessForm

        QuickAccessForm {
            login: root.login

            onDismissed: root.showPicker("quickAccessButton")
            onOpened: root.opened()
        }
    }

    Component {
        id: accountForm

        AccountForm {
            login: root.login

            onDismissed: root.showPicker("signInButton")
        }
    }
}
