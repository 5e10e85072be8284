.pragma library
// What the tuning dialogs share: reaching the light box that shows them,
// and the warnings of a failed task. The texts are rich text: callers
// escape what comes from the engine (TextSafety.toRichText).

var DialogTypeWarning = 4

// The light box above item (by the item tree); null outside one.
function hostOf(item) {
    for (var p = item ? item.parent : null; p; p = p.parent)
        if (p.objectName === "lightbox")
            return p
    return null
}

// Shows the warning over whatever the light box shows.
function warn(item, richText, title) {
    var box = hostOf(item)
    if (box && richText !== "")
        box.showMessage(DialogTypeWarning, richText, title)
}

// Closes the dialog (accept with index 2; nothing reads a tuning dialog's
// index), then warns.
function closeWithWarning(dialog, richText, title) {
    var box = hostOf(dialog)
    dialog.accept(2, dialog)
    if (box && richText !== "")
        box.showMessage(DialogTypeWarning, richText, title)
}
