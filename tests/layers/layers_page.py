#!/usr/bin/env python3
"""Draws the layers of src/ from the code, so the architecture page cannot drift from it.

From the folders, their include arrows (folder_layers.py), the build's targets and the
window classes in the code it makes docs/layers.svg (through Graphviz dot) and the tree
and "who includes whom" sections of docs/architecture.md, between marker comments. Each
folder's own description comes from docs/folder_roles.txt.

  layers_page.py [--check] [REPO]   fails, naming the regenerating command, when the
                                    committed picture or sections are not what the code
                                    gives now, or the page's tour names a missing file
  layers_page.py --write [REPO]     writes them
"""
import os
import re
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from folder_layers import folder_edges  # noqa: E402

COMMAND = 'python3 tests/layers/layers_page.py --write'
PICTURE = 'docs/layers.svg'
PAGE = 'docs/architecture.md'
ROLES = 'docs/folder_roles.txt'
TOUR = 'Follow one keystroke'
WINDOW_BASES = {'QDialog', 'QMainWindow', 'QWizard'}

CLASS = re.compile(r'^\s*class\s+(\w+)(?:\s+final)?\s*:\s*([^{;]+)\{', re.M)
DEFINITION = re.compile(r'^(?=[A-Za-z_])[^;{}()\n]*?\b(\w+)::~?\w+\s*\(', re.M)
TITLE_CALL = re.compile(r'(?<![\w.>])setWindowTitle\(')
LITERAL = re.compile(r'(?:\b(?:QStringLiteral|QLatin1String|QString|tr)\s*\(\s*)?"((?:[^"\\]|\\.)*)"\s*\)?')
SOURCE_NAME = re.compile(r'`([\w/]+\.(?:h|cpp))`')


def sources(src):
    """(folder, path) of every .h and .cpp file under src, in a fixed order."""
    for path in sorted(src.rglob('*')):
        if path.suffix in ('.h', '.cpp') and path.is_file():
            yield path.parent.relative_to(src).as_posix(), path


def build_targets(src):
    """folder -> the targets of the build (libraries, programs) its .cpp files go into."""
    targets = {}
    for cmake in sorted(src.rglob('CMakeLists.txt')):
        base = cmake.parent.relative_to(src)
        text = cmake.read_text(encoding='utf-8')
        for target, listed in re.findall(r'add_(?:library|executable)\(\s*(\w+)([^)]*)\)', text):
            for source in re.findall(r'[\w/.-]+\.cpp', listed):
                folder = (base / source).parent.as_posix()
                targets.setdefault(folder, set()).add(target)
    return {folder: sorted(names) for folder, names in targets.items()}


def balanced_argument(text, start):
    """The text between the parenthesis opened just before `start` and its match."""
    depth = 1
    for at in range(start, len(text)):
        depth += {'(': 1, ')': -1}.get(text[at], 0)
        if depth == 0:
            return text[start:at]
    return text[start:]


def captions(argument):
    """The captions a setWindowTitle argument shows: its literals, with "..." where a
    value is joined to them."""
    found = []
    for match in LITERAL.finditer(argument):
        before = argument[:match.start()].rstrip()
        after = argument[match.end():].lstrip()
        found.append(('...' if before.endswith('+') else '') + match.group(1)
                     + ('...' if after.startswith('+') else ''))
    return found


def windows(src):
    """folder -> [(class, [captions])] for every class that is a window: one derived,
    however far down, from a dialog or main window, or one that gives itself a title."""
    bases, homes, titled = {}, {}, {}
    for folder, path in sources(src):
        text = path.read_text(encoding='utf-8')
        for name, listed in CLASS.findall(text):
            bases[name] = [part.split()[-1] for part in listed.split(',') if part.split()]
            homes.setdefault(name, folder)
        owners = [(m.start(), m.group(1)) for m in DEFINITION.finditer(text)]
        for call in TITLE_CALL.finditer(text):
            owner = next((name for at, name in reversed(owners) if at < call.start()), None)
            if owner:
                shown = titled.setdefault(owner, [])
                shown += [c for c in captions(balanced_argument(text, call.end())) if c not in shown]

    def is_window(name, seen=()):
        parents = [base.split('::')[-1] for base in bases.get(name, ())]
        return name in titled or any(parent in WINDOW_BASES
                                     or (parent not in seen and is_window(parent, seen + (name,)))
                                     for parent in parents)

    found = {}
    for name in sorted(bases):
        if name in homes and is_window(name):
            found.setdefault(homes[name], []).append((name, titled.get(name, [])))
    return found


def read_roles(path):
    """folder -> its description: lines "folder: text", '#' starting a comment line."""
    roles = {}
    for line in (path.read_text(encoding='utf-8') if path.is_file() else '').splitlines():
        if line.strip() and not line.startswith('#'):
            folder, _, text = line.partition(':')
            roles[folder.strip().strip('/')] = text.strip()
    return roles


def levels(folders, edges):
    """folder -> its height: 0 for a folder that includes no other, else one more than
    the highest folder it includes. A cycle (which the layer test reports) counts as 0."""
    height = {}

    def measure(folder, path):
        if folder not in height:
            below = [measure(t, path + (folder,)) for t in edges.get(folder, ()) if t not in path]
            height[folder] = 1 + max(below) if below else 0
        return height[folder]

    for folder in folders:
        measure(folder, ())
    return height


def reduced(edges):
    """The arrows a longer path does not already imply."""
    def reaches(start, goal):
        todo, seen = [start], {start}
        while todo:
            for nxt in edges.get(todo.pop(), ()):
                if nxt == goal:
                    return True
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        return False

    return {(folder, target) for folder, targets in edges.items() for target in targets
            if not any(reaches(step, target) for step in targets if step != target)}


class House:
    """What the code says about its folders: everything the page and picture show."""

    def __init__(self, repo):
        src = repo / 'src'
        self.edges = {f: set(t) for f, t in folder_edges(str(src)).items()}
        self.folders = sorted({folder for folder, _ in sources(src)} | set(self.edges))
        self.targets = build_targets(src)
        self.windows = windows(src)
        self.roles = read_roles(repo / ROLES)
        self.height = levels(self.folders, self.edges)
        # Top layer first, as the page reads.
        self.order = sorted(self.folders, key=lambda f: (-self.height[f], f))

    def window_text(self, folder):
        return ', '.join(f'`{name}`' + (' "' + '" / "'.join(shown) + '"' if shown else '')
                         for name, shown in self.windows.get(folder, []))

    def dot(self):
        colour = {'numora_core': '#dce9f5', 'numora_ui': '#fbefcc'}
        lines = ['digraph layers {', '  rankdir=TB; nodesep=0.25; ranksep=0.45;',
                 '  node [shape=box, style="rounded,filled", fixedsize=true, width=1.75, height=0.38,'
                 ' fontname="Helvetica", fontsize=11];', '  edge [color="#555555", arrowsize=0.6];']
        for folder in self.folders:
            library = next((t for t in self.targets.get(folder, []) if t in colour), None)
            tip = self.window_text(folder).replace('`', '') or folder
            lines.append(f'  "{folder}" [fillcolor="{colour.get(library, "#ffffff")}",'
                         f' tooltip="{tip.replace(chr(34), chr(39))}"];')
        lines += [f'  "{a}" -> "{b}";' for a, b in sorted(reduced(self.edges))]
        return '\n'.join(lines + ['}', ''])

    def tree(self):
        rows = ['| Folder | Built into | What it holds | Windows (class "caption") |', '|---|---|---|---|']
        for folder in self.order:
            role = self.roles.get(folder, f'(not described yet: add a line to `{ROLES}`)')
            cells = [f'`{folder}/`', ', '.join(self.targets.get(folder, [])) or 'headers only', role,
                     self.window_text(folder)]
            rows.append('| ' + ' | '.join(c.replace('|', '\\|') for c in cells) + ' |')
        return '\n'.join(rows)

    def includes(self):
        top = max(self.height.values(), default=0)
        layers = [[f for f in self.order if self.height[f] == h] for h in range(top, -1, -1)]
        lines = ['Top to bottom, each layer including only from the layers below it: '
                 + ' → '.join(', '.join(f'`{f}`' for f in layer) for layer in layers) + '.', '']
        for folder in self.order:
            targets = sorted(self.edges.get(folder, ()), key=lambda f: (-self.height[f], f))
            named = ', '.join(f'`{t}`' for t in targets)
            lines.append(f'- `{folder}` includes ' + (named or 'no other folder'))
        return '\n'.join(lines)


def render(dot_source):
    """The picture as SVG, without the line naming the Graphviz version, so every machine
    with the same layout engine gives the same bytes."""
    try:
        done = subprocess.run(['dot', '-Tsvg'], input=dot_source.encode(), capture_output=True, check=True)
    except FileNotFoundError:
        sys.exit('Graphviz dot is missing: scripts/install-deps installs it')
    return re.sub(rb'<!-- Generated by graphviz[^>]*-->\n', b'', done.stdout)


def marker(name, end=False):
    return f'<!-- {"end of " if end else ""}generated {name}: {COMMAND} -->'


def with_sections(page, bodies):
    """The page with each section's text between its markers replaced."""
    for name, body in bodies.items():
        begin, end = marker(name), marker(name, end=True)
        start, stop = page.find(begin), page.find(end)
        if start < 0 or stop < start:
            raise ValueError(f'{PAGE} lacks the markers of the generated {name}: {begin} ... {end}')
        page = page[:start + len(begin)] + '\n' + body + '\n' + page[stop:]
    return page


def missing_tour_files(page, src):
    """The source files the tour names that are not in src/ any more."""
    start = page.find('\n## ' + TOUR)
    if start < 0:
        return []
    stop = page.find('\n## ', start + 1)
    named = SOURCE_NAME.findall(page[start:stop if stop > 0 else len(page)])
    return [f'{PAGE}: the tour names {name}, which is not in src/ any more: '
            'name the file that does that step now' for name in named if not (src / name).is_file()]


def main(argv):
    write = '--write' in argv
    arguments = [a for a in argv if not a.startswith('--')]
    repo = Path(arguments[0] if arguments else Path(__file__).resolve().parents[2])
    house = House(repo)
    picture = render(house.dot())
    page_path, picture_path = repo / PAGE, repo / PICTURE
    page = page_path.read_text(encoding='utf-8')
    try:
        wanted = with_sections(page, {'tree': house.tree(), 'includes': house.includes()})
    except ValueError as error:
        print(error)
        return 1
    for folder in sorted(set(house.roles) - set(house.folders)):
        print(f'note: {ROLES} describes {folder}/, which is not a folder of src/ any more')
    for folder in sorted(set(house.folders) - set(house.roles)):
        print(f'note: {folder}/ is not described in {ROLES} yet')
    if write:
        picture_path.write_bytes(picture)
        page_path.write_text(wanted, encoding='utf-8')
        return 0
    drift = [f'{PICTURE} is not the picture the code gives now'] if (
        not picture_path.is_file() or picture_path.read_bytes() != picture) else []
    drift += [f'{PAGE}: the generated sections are not what the code gives now'] if wanted != page else []
    if drift:
        print('\n'.join(drift) + f'\nRegenerate them with: {COMMAND}')
    tour = missing_tour_files(page, repo / 'src')
    for fault in tour:
        print(fault)
    if not drift and not tour:
        print(f'{PICTURE} and the generated sections of {PAGE} are what the code gives')
    return 1 if drift or tour else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
