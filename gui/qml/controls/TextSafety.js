.pragma library

// Rich text never carries outside input as markup: chair and file names,
// error data and the engine's texts are escaped, and only http(s) links
// are made or opened.

function escape(text) {
    return String(text === undefined || text === null ? "" : text)
        .replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
        .replace(/"/g, "&quot;").replace(/'/g, "&#39;")
}

function isOpenableLink(link) {
    return /^https?:\/\/[^\s]+$/i.test(String(link))
}

// A plain text as rich text: escaped, line breaks kept, bare http(s)
// addresses made links.
function toRichText(text) {
    var escaped = escape(text)
    escaped = escaped.replace(/https?:\/\/[^\s<>"']+/gi, function (url) {
        return "<a href=\"" + url + "\">" + url + "</a>"
    })
    return escaped.replace(/\r?\n/g, "<br>")
}
