pragma Singleton
import QtQuick 2.15
import "TextSafety.js" as TextSafety

// The maker's site, named once for every view that points at it, and the
// one look of a link in rich text: the links colour, underlined (rich text
// ignores linkColor, so the colour goes into the markup).
QtObject {
    readonly property string site: "https://www.example.com/"
    readonly property string privacy: site + "privacy"
    readonly property string style: "color:" + Colours.link + "; text-decoration:underline"

    // A link to url showing text (the address itself when none), escaped.
    function anchor(url, text) {
        var shown = text === undefined || text === "" ? String(url).replace(/^https?:\/\//i, "") : text
        return "<a href=\"" + TextSafety.escape(url) + "\" style=\"" + style + "\">"
               + TextSafety.escape(shown) + "</a>"
    }
    // Rich text with every link in that look.
    function styled(html) {
        return String(html).replace(/<a\s+href=/gi, "<a style=\"" + style + "\" href=")
    }
}
