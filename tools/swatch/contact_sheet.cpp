/*
 * Builds the gallery's HTML page as one string in a single pass over the entries. A heading and a
 * section open whenever the plug-in name changes, so entries of one plug-in must be adjacent or it
 * gets several headings. Text from the entries goes through escape, and links to the explorer are
 * first quoted as a shell command line, then percent-encoded, then escaped.
 */
#include "contact_sheet.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace swatch {
namespace {

// Single quotes pass through unchanged, so the result suits element text and double-quoted
// attributes, the two places where it is used here, but not a single-quoted attribute.
std::string escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

constexpr const char kHead[] = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>shadeops gallery</title>
<style>
body { font-family: sans-serif; margin: 2em; background: #f4f4f4; }
section { display: flex; flex-wrap: wrap; gap: 1.5em; }
figure { margin: 0; width: 256px; }
figure > code { display: block; font-size: 12px; min-height: 2.6em; }
figure img { width: 256px; image-rendering: pixelated; background: #fff; }
figure small { color: #555; }
</style>
</head>
<body>
<h1>shadeops gallery</h1>
)";

// The explorer's link for the words: #swatch= and the single-quoted words,
// percent-encoded as encodeURIComponent encodes them.
std::string explorer_link(const std::string& explorer, const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        // A word made only of these characters needs no shell quotes. An empty word passes this
        // test as well, so the choice below checks for it and writes '' to keep it as a word.
        const bool plain = word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_@%+=:,./-") ==
                           std::string::npos;
        std::string quoted = "'";
        // Nothing can be escaped inside single quotes, so a quote in the word closes them, adds an
        // escaped quote and opens them again: it's becomes 'it'\''s'.
        for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += (line.empty() ? "" : " ") + (plain && !word.empty() ? word : quoted + "'");
    }
    std::string encoded;
    // The bytes must be unsigned: isalnum is undefined for negative values, and %02X would print a
    // sign-extended byte with eight digits. A space becomes %20, so the words a.so and "float
    // f(point)" end as a.so%20'float%20f(point)'.
    for (const unsigned char c : line) {
        if (std::isalnum(c) || std::strchr("-_.!~*'()", c)) {
            encoded += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded += hex;
        }
    }
    return explorer + "#swatch=" + encoded;
}

}  // namespace

std::string contact_sheet(const std::vector<SheetEntry>& entries, const std::string& explorer) {
    std::string html = kHead;
    if (!explorer.empty()) {
        html += "<p>Every row, and every fractal sum, with any parameters: <a href=\"" + escape(explorer) +
                "\">the explorer page</a>, which draws the same pixels in the browser.</p>\n";
    }
    std::string plugin;
    for (const SheetEntry& e : entries) {
        // The address test opens a section for the first entry even if its plug-in name is empty
        // and so equals the initial value.
        if (e.plugin != plugin || &e == entries.data()) {
            if (&e != entries.data()) html += "</section>\n";
            plugin = e.plugin;
            html += "<h2>" + escape(e.family) + " <small>(" + escape(e.plugin) + ")</small></h2>\n<section>\n";
        }
        html += "<figure><code>" + escape(e.call) + "</code>";
        if (!e.image.empty()) html += "<img src=\"" + escape(e.image) + "\" alt=\"" + escape(e.call) + "\">";
        html += "<small>";
        if (!e.entry.empty()) html += "entry point <code>" + escape(e.entry) + "</code>: ";
        html += escape(e.note);
        if (!explorer.empty() && !e.view.empty()) {
            html += " <a href=\"" + escape(explorer_link(explorer, e.view)) + "\">explore</a>";
        }
        html += "</small></figure>\n";
    }
    if (!entries.empty()) html += "</section>\n";
    return html + "</body>\n</html>\n";
}

}  // namespace swatch
