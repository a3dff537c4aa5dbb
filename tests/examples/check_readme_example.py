#!/usr/bin/env python3
"""Checks that the README shows the example host exactly as it is in the tree.

Every file of the example folder must appear in the README as one fenced code block
whose text is the file's text, so that the README's example is the one the tests build.
"""
import os
import re
import sys

FENCE = re.compile(r"^```[\w+-]*\n(.*?)^```$", re.DOTALL | re.MULTILINE)


def main() -> int:
    root = os.path.abspath(sys.argv[1])
    example = os.path.join(root, "examples", "minimal_host")
    with open(os.path.join(root, "README.md"), encoding="utf-8") as readme:
        blocks = set(FENCE.findall(readme.read()))
    faults = []
    for name in sorted(os.listdir(example)):
        with open(os.path.join(example, name), encoding="utf-8") as source:
            if source.read() not in blocks:
                faults.append(f"README.md: no code block shows examples/minimal_host/{name} as it is")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
