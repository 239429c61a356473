#!/usr/bin/env python3
"""Prints the core sources the fuzz targets need, one a line: every .cpp beside a header
that the targets include, directly or through other headers and sources. A fuzz tree
compiles only these, so its cold build stays short; a source this misses shows at once
as an undefined symbol when a target links."""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def includes(path):
    return INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace"))


def main():
    src = Path(sys.argv[1])
    seen, sources = set(), set()
    pending = [inc for target in sys.argv[2:] for inc in includes(Path(target))]
    while pending:
        header = pending.pop()
        if header in seen or not (src / header).is_file():
            continue
        seen.add(header)
        pending += includes(src / header)
        source = (src / header).with_suffix(".cpp")
        if source.is_file():
            sources.add(source.relative_to(src).as_posix())
            pending += includes(source)
    print("\n".join(sorted(sources)))


main()
