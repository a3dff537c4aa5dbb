#!/usr/bin/env python3
"""Checks that the README shows an example host exactly as it is in the tree.

    check_readme_example.py ROOT EXAMPLE...

Every text file of each folder examples/EXAMPLE (its subfolders included) must appear in
the README as one fenced code block whose text is the file's text, so that the README's
example is the one the tests build. A file that is not text (a picture) cannot be shown:
the README must name it, in backticks, by its path in the example folder.
"""
import os
import re
import sys

FENCE = re.compile(r"^```[\w+-]*\n(.*?)^```$", re.DOTALL | re.MULTILINE)


def example_files(folder: str):
    for parent, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(parent, name)
            yield os.path.relpath(path, folder).replace(os.sep, "/"), path


def main() -> int:
    root = os.path.abspath(sys.argv[1])
    with open(os.path.join(root, "README.md"), encoding="utf-8") as readme:
        text = readme.read()
    blocks = set(FENCE.findall(text))
    faults = []
    for example in sys.argv[2:]:
        for name, path in sorted(example_files(os.path.join(root, "examples", example))):
            with open(path, "rb") as source:
                data = source.read()
            try:
                if data.decode("utf-8") not in blocks:
                    faults.append(f"README.md: no code block shows examples/{example}/{name} as it is")
            except UnicodeDecodeError:
                if f"`{name}`" not in text:
                    faults.append(f"README.md: examples/{example}/{name} is not named (`{name}`)")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
