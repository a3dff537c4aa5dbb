#!/usr/bin/env python3
"""Writes large_document.html: a long reference of style properties, about 1 MB, that the
"Text flow" page loads to time the engine on a large page. Its text is generated, so run
this script again to make it anew; the build does not run it."""
import random

PROPERTIES = ["margin", "padding", "border", "width", "height", "color", "background", "font-size",
              "font-family", "line-height", "text-align", "float", "clear", "position", "left", "top",
              "z-index", "overflow", "display", "white-space", "opacity", "zoom", "transition",
              "box-shadow", "border-radius", "vertical-align", "text-indent", "letter-spacing"]
WORDS = ("the a box line value element page each its when width height of and to in is with from that "
         "layout flow block inline content edge space length style rule sheet text run float left right "
         "margin border padding child parent container visible computed used initial inherited percentage "
         "pixel applies property given keyword auto none order before after first last collapses between "
         "adjoining within outside encloses formatting context stacking level painted behind above").split()


def sentence(rng):
    words = [rng.choice(WORDS) for _ in range(rng.randint(8, 22))]
    words[0] = words[0].capitalize()
    return " ".join(words) + "."


def paragraph(rng):
    return "<p>" + " ".join(sentence(rng) for _ in range(rng.randint(3, 7))) + "</p>\n"


def section(rng, number, name):
    out = [f'<h2 id="s{number}">{number}. The <code>{name}</code> property</h2>\n']
    out.append('<table class="def"><tr><th>Name</th><td>' + name + '</td></tr>'
               f'<tr><th>Value</th><td>&lt;length&gt; | &lt;percentage&gt; | auto</td></tr>'
               f'<tr><th>Initial</th><td>{rng.choice(["0", "auto", "none", "normal"])}</td></tr>'
               f'<tr><th>Inherited</th><td>{rng.choice(["yes", "no"])}</td></tr></table>\n')
    for _ in range(rng.randint(4, 8)):
        out.append(paragraph(rng))
    out.append("<ul>" + "".join("<li>" + sentence(rng) + "</li>" for _ in range(rng.randint(3, 6))) + "</ul>\n")
    out.append('<pre class="example">div.sample { ' + name + ": " + str(rng.randint(1, 40)) + "px }</pre>\n")
    return "".join(out)


def main():
    rng = random.Random(54)
    head = ("<html><head><style>\n"
            "body { margin: 0; padding: 20px 40px; font-family: Arial; font-size: 14px; color: #222; }\n"
            "h1 { color: #1d3f66; } h2 { color: #1d3f66; border-bottom: 1px solid #c9d3df; margin-top: 28px; }\n"
            "p { line-height: 1.4; text-align: justify; }\n"
            "table.def { border-collapse: collapse; margin: 6px 0; }\n"
            "table.def th, table.def td { border: 1px solid #c9d3df; padding: 3px 8px; text-align: left; }\n"
            "table.def th { background-color: #eef4fb; }\n"
            "pre.example { background-color: #f4f6f9; border-left: 4px solid #3a6ea5; padding: 6px 10px; }\n"
            "</style></head><body>\n<h1>Style properties: a reference</h1>\n")
    parts = [head]
    size, number = len(head), 0
    while size < 1_000_000:
        number += 1
        text = section(rng, number, PROPERTIES[number % len(PROPERTIES)])
        parts.append(text)
        size += len(text)
    parts.append("</body></html>\n")
    with open("large_document.html", "w") as f:
        f.write("".join(parts))


if __name__ == "__main__":
    main()
