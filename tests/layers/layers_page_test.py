#!/usr/bin/env python3
"""The architecture page's generator on a small house of its own: it finds every window
where the code keeps it, and its check fails, naming the way out, whenever the committed
picture or page is not what the code gives."""
import contextlib
import io
import os
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layers_page  # noqa: E402

FILES = {
    'src/CMakeLists.txt': 'add_library(numora_core STATIC\n  store/table.cpp\n)\n'
                          'add_library(numora_ui STATIC\n  mainwin/widgets/find_dialog.cpp\n'
                          '  mainwin/widgets/help_window.cpp\n)\nadd_executable(numora app/main.cpp)\n',
    'src/store/table.h': 'class Table {\n};\n',
    'src/store/table.cpp': '#include "store/table.h"\n',
    'src/mainwin/record_session.h': '#include "store/table.h"\nclass RecordSession : public QObject {\n};\n',
    'src/mainwin/widgets/find_dialog.h': '#include "mainwin/record_session.h"\n#include "store/table.h"\n'
                                         'class TFindDlg final : public QDialog {\n};\n'
                                         'class TFindAgainDlg : public numora::mainwin::TFindDlg {\n};\n',
    'src/mainwin/widgets/find_dialog.cpp':
        '#include "mainwin/widgets/find_dialog.h"\n\n'
        'TFindDlg::TFindDlg(QWidget *parent)\n    : QDialog(parent)\n{\n'
        '    setWindowTitle(replacing ? QStringLiteral("Replace") : tr("Search"));\n'
        '    hint->setWindowTitle(QStringLiteral("Not A Caption"));\n}\n\n'
        'void TFindDlg::retitle(const QString &field)\n{\n'
        '    setWindowTitle(QStringLiteral("Search In ") + field);\n}\n',
    'src/mainwin/widgets/help_window.h': 'class HelpWindow : public QWidget, public Progress {\n};\n'
                                         'class HelpPage : public QWidget {\n};\n',
    'src/mainwin/widgets/help_window.cpp': 'HelpWindow::HelpWindow()\n{\n'
                                           '    setWindowTitle(productName() + QStringLiteral(" Help"));\n}\n'
                                           'HelpPage::HelpPage()\n{\n    page_->setWindowTitle(name);\n}\n',
    'src/app/main.cpp': '#include "mainwin/widgets/find_dialog.h"\n',
    'docs/folder_roles.txt': '# roles\napp: the start\nmainwin: rules\nmainwin/widgets: the window\n'
                             'store: tables\n',
    'docs/architecture.md': '\n'.join([
        '# Architecture', '', 'Hand-written before.', '',
        layers_page.marker('tree'), 'old tree', layers_page.marker('tree', True), '',
        layers_page.marker('includes'), layers_page.marker('includes', True), '',
        '## ' + layers_page.TOUR, '', '1. `mainwin/widgets/find_dialog.cpp`, then `store/table.cpp`.', '',
        '## Later', '', 'Hand-written after, `gone/elsewhere.cpp`.', '']),
}


class House(unittest.TestCase):
    def setUp(self):
        self.make_house()

    def make_house(self):
        self.repo = Path(tempfile.mkdtemp(prefix='layers_page_'))
        self.addCleanup(shutil.rmtree, self.repo)
        for name, text in FILES.items():
            (self.repo / name).parent.mkdir(parents=True, exist_ok=True)
            (self.repo / name).write_text(text, encoding='utf-8')

    def run_page(self, *options):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = layers_page.main([*options, str(self.repo)])
        return code, out.getvalue()

    def page(self):
        return (self.repo / layers_page.PAGE).read_text(encoding='utf-8')

    def edit(self, name, old, new):
        path = self.repo / name
        text = path.read_text(encoding='utf-8')
        self.assertIn(old, text)
        path.write_text(text.replace(old, new), encoding='utf-8')

    def move(self, name, folder):
        (self.repo / folder).mkdir(parents=True, exist_ok=True)
        (self.repo / name).rename(self.repo / folder / Path(name).name)


class Windows(House):
    def test_every_window_is_listed_in_its_folder_with_its_captions(self):
        found = layers_page.windows(self.repo / 'src')
        cases = [  # class, folder, captions
            ('TFindDlg', 'mainwin/widgets', ['Replace', 'Search', 'Search In ...']),
            ('TFindAgainDlg', 'mainwin/widgets', []),  # a dialog through its parent class
            ('HelpWindow', 'mainwin/widgets', ['... Help']),  # a widget that titles itself
        ]
        listed = {name: (folder, shown) for folder, entries in found.items() for name, shown in entries}
        for name, folder, shown in cases:
            with self.subTest(name):
                self.assertEqual(listed.get(name), (folder, shown))
        for name in ('HelpPage', 'RecordSession', 'Table'):  # titles another widget; no window at all
            with self.subTest(name):
                self.assertNotIn(name, listed)

    def test_a_newcomer_finds_each_window_in_its_folders_row(self):
        self.assertEqual(self.run_page('--write')[0], 0)
        row = next(line for line in self.page().splitlines() if line.startswith('| `mainwin/widgets/`'))
        for text in ('numora_ui', 'the window', '`TFindDlg` "Replace" / "Search" / "Search In ..."',
                     '`HelpWindow` "... Help"'):
            self.assertIn(text, row)


class Arrows(unittest.TestCase):
    def test_the_picture_leaves_out_only_arrows_a_longer_path_draws(self):
        cases = [
            ({'a': {'b', 'c'}, 'b': {'c'}}, {('a', 'b'), ('b', 'c')}),
            ({'a': {'b', 'd'}, 'b': {'c'}, 'c': {'d'}}, {('a', 'b'), ('b', 'c'), ('c', 'd')}),
            ({'a': {'b', 'c'}}, {('a', 'b'), ('a', 'c')}),
            ({'a': {'b'}, 'b': {'a'}}, {('a', 'b'), ('b', 'a')}),  # a cycle still ends
        ]
        for edges, kept in cases:
            with self.subTest(edges=edges):
                self.assertEqual(layers_page.reduced(edges), kept)

    def test_layers_stack_from_the_folder_that_includes_nothing(self):
        edges = {'app': {'ui', 'core'}, 'ui': {'core'}, 'loop': {'back'}, 'back': {'loop'}}
        height = layers_page.levels(['app', 'back', 'core', 'loop', 'ui'], edges)
        self.assertEqual((height['app'], height['ui'], height['core']), (2, 1, 0))
        self.assertEqual(sorted((height['loop'], height['back'])), [0, 1])  # a cycle still ends


class Check(House):
    def test_writing_keeps_the_hand_written_text_and_gives_the_same_bytes_again(self):
        self.assertEqual(self.run_page('--write')[0], 0)
        page, picture = self.page(), (self.repo / layers_page.PICTURE).read_bytes()
        self.assertTrue(page.startswith('# Architecture\n\nHand-written before.\n\n'))
        self.assertIn('\n## Later\n\nHand-written after', page)
        self.assertNotIn('old tree', page)
        self.assertIn('- `app` includes `mainwin/widgets`', page)
        self.assertIn(b'<svg', picture)
        self.assertNotIn(b'graphviz version', picture)
        self.assertEqual(self.run_page('--write')[0], 0)
        self.assertEqual((self.page(), (self.repo / layers_page.PICTURE).read_bytes()), (page, picture))
        self.assertEqual(self.run_page()[0], 0)

    def test_the_check_fails_when_the_committed_page_or_picture_is_not_the_code(self):
        table, dialog, help_window = 'src/store/table.cpp', 'src/mainwin/widgets/find_dialog.cpp', \
            'src/mainwin/widgets/help_window.h'
        cases = {
            'a new include arrow': lambda: self.edit(table, '"store/table.h"',
                                                     '"store/table.h"\n#include "mainwin/record_session.h"'),
            'a window moved': lambda: self.move(help_window, 'src/platform'),
            'a class became a window': lambda: self.edit(help_window, 'HelpPage : public QWidget',
                                                         'HelpPage : public QDialog'),
            'a caption changed': lambda: self.edit(dialog, 'tr("Search")', 'tr("Find")'),
            'a role changed': lambda: self.edit(layers_page.ROLES, 'store: tables', 'store: engine'),
            'the page edited by hand': lambda: self.edit(layers_page.PAGE, 'no other folder', 'nothing'),
            'the picture edited by hand': lambda: self.edit(layers_page.PICTURE, 'store', 'shop'),
        }
        for what, change in cases.items():
            with self.subTest(what):
                self.make_house()
                self.assertEqual(self.run_page('--write')[0], 0)
                change()
                code, said = self.run_page()
                self.assertEqual(code, 1)
                self.assertIn('Regenerate them with: ' + layers_page.COMMAND, said)

    def test_the_check_names_a_file_the_tour_names_that_is_gone(self):
        self.assertEqual(self.run_page('--write')[0], 0)
        (self.repo / 'src/store/table.cpp').rename(self.repo / 'src/store/table_editing.cpp')
        self.edit('src/CMakeLists.txt', 'store/table.cpp', 'store/table_editing.cpp')
        self.assertEqual(self.run_page('--write')[0], 0)
        code, said = self.run_page()
        self.assertEqual(code, 1)
        self.assertIn('the tour names store/table.cpp, which is not in src/', said)
        self.assertNotIn('gone/elsewhere.cpp', said)  # only the tour is held to the code

    def test_a_page_without_its_markers_is_refused_untouched(self):
        self.edit('docs/architecture.md', layers_page.marker('includes', True), '')
        before = self.page()
        code, said = self.run_page('--write')
        self.assertEqual(code, 1)
        self.assertIn('lacks the markers of the generated includes', said)
        self.assertEqual(self.page(), before)


if __name__ == '__main__':
    unittest.main()
