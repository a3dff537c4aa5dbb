#!/usr/bin/env python3
"""Checks the guides of docs/ against the tree.

    check_guides.py ROOT GUIDE EXAMPLE   the guide GUIDE (docs/X.md) shows examples/EXAMPLE
    check_guides.py ROOT --paths         README.md and the guides name only files that exist
    check_guides.py ROOT --index         README.md links every guide of docs/

A guide shows its example by excerpts: fenced blocks whose info string is the language and
the file's path (```cpp examples/X/main.cpp). An excerpt's text is one run of consecutive
lines of that file, or several runs in the file's order, each two separated by a line that
holds only "...". The example's CMakeLists.txt is shown whole, and the block
```text output of examples/X holds exactly tests/examples/expected/X.txt, what the tests
require the example to print. Each fault is printed as FILE:LINE: what is wrong.
"""
import os
import re
import sys

FENCE = re.compile(r"^(`{3,})([^\n`]*)\n(.*?)^\1[ \t]*$", re.DOTALL | re.MULTILINE)
INLINE = re.compile(r"(`+)((?:(?!\n\s*\n).)+?)\1", re.DOTALL)  # a code span, never over a blank line
LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")  # a link, its text over several lines too
TOP_FOLDERS = ("platform", "html", "Libs", "demo", "examples", "tests", "bench", "tools", "scripts", "docs",
               "cmake")
ELISION = "..."


def blank(text: str) -> str:
    return re.sub(r"[^\n]", " ", text)


class Guide:
    def __init__(self, root: str, path: str):
        self.root = root
        self.path = path  # relative to root
        with open(os.path.join(root, path), encoding="utf-8") as source:
            self.text = source.read()
        # (line of the opening fence, info string, text) of each fenced block
        self.blocks = [(self.line_of(m.start()), m.group(2).strip(), m.group(3)) for m in FENCE.finditer(self.text)]

    def line_of(self, offset: int) -> int:
        return self.text.count("\n", 0, offset) + 1

    def prose(self) -> str:
        """The text with each fenced block blanked out, keeping its length, so offsets give lines."""
        return FENCE.sub(lambda m: blank(m.group(0)), self.text)


def read_lines(path: str):
    with open(path, encoding="utf-8") as source:
        return source.read().split("\n")


def excerpt_fault(excerpt: str, file_lines) -> str:
    """Why the excerpt is not runs of the file's lines in order, or "" when it is."""
    lines = excerpt.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    runs = [[]]
    for line in lines:
        if line.strip() == ELISION:
            runs.append([])
        else:
            runs[-1].append(line)
    at = 0
    for index, run in enumerate(runs, 1):
        if not run:
            return f"run {index} of the excerpt is empty (an elision at its start, its end or twice)"
        found = next((start for start in range(at, len(file_lines) - len(run) + 1)
                      if file_lines[start:start + len(run)] == run), None)
        if found is None:
            anywhere = any(file_lines[s:s + len(run)] == run for s in range(0, len(file_lines) - len(run) + 1))
            if anywhere:
                return f"run {index} of the excerpt (\"{run[0]}\") comes before the run above it in the file"
            first_bad = next((line for line in run if line not in file_lines), run[0])
            return f"run {index} of the excerpt is no run of the file's lines (\"{first_bad}\" does not follow)"
        at = found + len(run)
    return ""


def check_example(root: str, guide_path: str, example: str):
    faults = []
    guide = Guide(root, guide_path)
    folder = f"examples/{example}"
    name = guide.path

    link = os.path.relpath(os.path.join(root, folder), os.path.dirname(os.path.join(root, guide_path)))
    if f"]({link}/)" not in guide.text and f"]({link})" not in guide.text:
        faults.append(f"{name}:1: links no folder of its example ([{folder}]({link}/))")

    cmake_shown = False
    output_shown = False
    expected_path = os.path.join(root, "tests", "examples", "expected", f"{example}.txt")
    for line, info, text in guide.blocks:
        words = info.split()
        if words[:3] == ["text", "output", "of"] and words[3:] == [folder]:
            output_shown = True
            with open(expected_path, encoding="utf-8") as expected:
                if text != expected.read():
                    faults.append(f"{name}:{line}: the output shown is not tests/examples/expected/{example}.txt")
            continue
        if len(words) != 2 or not words[1].startswith(folder + "/"):
            continue
        file_path = os.path.join(root, words[1])
        if not os.path.isfile(file_path):
            faults.append(f"{name}:{line}: the excerpt names {words[1]}, which does not exist")
            continue
        if words[1] == f"{folder}/CMakeLists.txt":
            cmake_shown = True
            with open(file_path, encoding="utf-8") as cmake:
                if text != cmake.read():
                    faults.append(f"{name}:{line}: the block is not {words[1]} whole as it stands")
            continue
        fault = excerpt_fault(text, read_lines(file_path))
        if fault:
            faults.append(f"{name}:{line}: the excerpt of {words[1]} does not match the file: {fault}")
    if not cmake_shown:
        faults.append(f"{name}:1: shows no block ```cmake {folder}/CMakeLists.txt")
    if not output_shown:
        faults.append(f"{name}:1: shows no block ```text output of {folder}")
    return faults


def heading_anchors(text: str):
    anchors = set()
    in_fence = False
    for line in text.split("\n"):
        if line.startswith("```"):
            in_fence = not in_fence
        elif not in_fence and line.startswith("#"):
            title = line.lstrip("#").strip().lower()
            title = re.sub(r"[^\w\- ]", "", title)
            anchors.add(title.replace(" ", "-"))
    return anchors


def markdown_files(root: str):
    docs = os.path.join(root, "docs")
    guides = sorted(f"docs/{n}" for n in os.listdir(docs) if n.endswith(".md")) if os.path.isdir(docs) else []
    return ["README.md"] + guides


def check_paths(root: str):
    faults = []
    for path in markdown_files(root):
        guide = Guide(root, path)
        here = os.path.dirname(os.path.join(root, path))
        for line, info, _ in guide.blocks:
            words = info.split()
            if len(words) == 2 and words[1].split("/")[0] in TOP_FOLDERS and not os.path.exists(
                    os.path.join(root, words[1])):
                faults.append(f"{path}:{line}: the block names {words[1]}, which does not exist")
        prose = guide.prose()
        for m in INLINE.finditer(prose):
            words = m.group(2).split()
            token = words[0] if words else ""
            if token.split("/")[0] in TOP_FOLDERS and "/" in token:
                if not os.path.exists(os.path.join(root, token.rstrip("/"))):
                    faults.append(f"{path}:{guide.line_of(m.start())}: `{token}` names no file or folder of the project")
        # Code spans blanked out (keeping their lines), so that only real links are read.
        for m in LINK.finditer(INLINE.sub(lambda span: blank(span.group(0)), prose)):
            number = guide.line_of(m.start())
            target = m.group(1)
            if re.match(r"^[a-z]+:", target):
                continue
            file_part, _, anchor = target.partition("#")
            file_path = os.path.normpath(os.path.join(here, file_part)) if file_part else os.path.join(root, path)
            if not os.path.exists(file_path):
                faults.append(f"{path}:{number}: the link ({target}) leads to nothing")
            elif anchor and file_path.endswith(".md"):
                with open(file_path, encoding="utf-8") as linked:
                    if anchor not in heading_anchors(linked.read()):
                        faults.append(f"{path}:{number}: the link ({target}) names no heading of "
                                      f"{os.path.relpath(file_path, root)}")
    return faults


def check_index(root: str):
    readme = Guide(root, "README.md")
    linked = {os.path.normpath(m.group(1).partition("#")[0]) for m in LINK.finditer(readme.text)}
    return [f"README.md:1: links no {path}" for path in markdown_files(root)[1:] if path not in linked]


def main() -> int:
    root = os.path.abspath(sys.argv[1])
    if sys.argv[2:] == ["--paths"]:
        faults = check_paths(root)
    elif sys.argv[2:] == ["--index"]:
        faults = check_index(root)
    elif len(sys.argv) == 4:
        faults = check_example(root, sys.argv[2], sys.argv[3])
    else:
        print(__doc__)
        return 2
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
