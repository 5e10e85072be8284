import QtQuick 2.15

// The connection-state icon: a 30 x 30 sprite per state and, over it, a
// 30-frame wipe; half-way through the wipe the state's sprite is swapped.
Item {
    id: icon
    property string initialName: ""
    property string pendingName: ""
    readonly property string shownName: main.currentSprite
    property int transitionsStarted: 0

    implicitWidth: 30
    implicitHeight: 30

    function change(name) {
        if (name === "" || name === main.currentSprite || name === pendingName)
            return
        pendingName = name
        transitionsStarted += 1
        overlay.jumpTo("transition")
    }

    SpriteSequence {
        id: main
        anchors.fill: parent
        visible: false
        interpolate: false
        goalSprite: ""
        Sprite { name: "notconnected"; source: "../res/sprites/i-connection-notconnected.png"; frameCount: 1; frameWidth: 30; frameHeight: 30 }
        Sprite { name: "poweredoff"; source: "../res/sprites/i-connection-searching.png"; frameCount: 1; frameWidth: 30; frameHeight: 30 }
        Sprite { name: "liveedit"; source: "../res/sprites/i-connection-liveedit.png"; frameCount: 120; frameRate: 60; frameWidth: 30; frameHeight: 30 }
        Sprite { name: "bulkedit"; source: "../res/sprites/i-connection-bulkedit.png"; frameCount: 120; frameRate: 60; frameWidth: 30; frameHeight: 30 }
        Sprite { name: "searching"; source: "../res/sprites/i-connection-searching.png"; frameCount: 120; frameRate: 60; frameWidth: 30; frameHeight: 30 }
        onCurrentSpriteChanged: {
            if (!visible && icon.initialName !== "" && currentSprite !== icon.initialName)
                jumpTo(icon.initialName)
            visible = true
        }
    }

    SpriteSequence {
        id: overlay
        anchors.fill: parent
        interpolate: false
        Sprite { name: "blank"; source: "../res/sprites/i-connection-transition.png"; frameCount: 0; frameRate: 10; frameWidth: 30; frameHeight: 30 }
        Sprite { name: "transition"; source: "../res/sprites/i-connection-transition.png"; frameCount: 15; frameRate: 60; frameWidth: 30; frameHeight: 30; to: { "transition2": 1 } }
        Sprite { name: "transition2"; source: "../res/sprites/i-connection-transition.png"; frameX: 450; frameCount: 15; frameRate: 60; frameWidth: 30; frameHeight: 30; to: { "blank": 1 } }
        onCurrentSpriteChanged: {
            if (currentSprite === "transition2" && icon.pendingName !== "") {
                main.jumpTo(icon.pendingName)
                icon.pendingName = ""
            }
        }
    }
}
