#!/usr/bin/env python3
"""numora-report on a generated 200-record collection, read back the way a user would
read the PDF: every description in the record list's order, the Cost total equal to the
exact sum of the stored costs, the fonts embedded, and as many pages as the tool laid out.
Then a named template, one record alone, and the command lines and folders it refuses.

Usage: report_pdf_test.py NUMORA_GEN NUMORA_DBF NUMORA_REPORT WORK_DIR
"""
import csv
import io
import os
import re
import shutil
import struct
import subprocess
import sys
import unicodedata
from decimal import Decimal

generator, dbf, report, work = sys.argv[1:5]
shutil.rmtree(work, ignore_errors=True)
folder = os.path.join(work, "db")
os.makedirs(folder)
environment = dict(os.environ, LC_ALL="C", QT_QPA_PLATFORM="offscreen")


def run(*command, env=None):
    done = subprocess.run(command, capture_output=True, text=True, env=env or environment)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({done.returncode}):\n{done.stderr}")
    return done.stdout


def fail(message):
    sys.exit("FAIL: " + message)


# The record list sorts by description: the sort descriptor in data.idx names column 2,
# and the index holds the tag the program would make for it.
run(generator, folder, "200", "--tag", "IDX0=UPPER(DESCR)")
with open(os.path.join(folder, "data.idx"), "wb") as sort:
    sort.write(bytes([2, 0, 0, 0]))


# rep.dat and report.dat as the program stores them: short texts, raw little-endian fields, the entries as
# two 16-bit halves biased by 20 between the list tags 1 and 0.
def text(value):
    encoded = value.encode("utf-8")
    return bytes([len(encoded)]) + encoded


def int32(value):
    return struct.pack("<i", value)


def stored_definition(name, columns, paper=0):
    return (text(name) + int32(0) + int32(0) + int32(0) + int32(0) + text("20") + text("Arial")
            + bytes([0]) + int32(10) + text("0.5") + text("0.5") + text("1") + text("1")
            + text("11") + text("8.5") + int32(paper) + int32(0) + text("") + int32(0) + int32(2)
            + bytes([0]) + int32(0) + bytes([1])
            + b"".join(struct.pack("<HH", index + 20, width + 20) for index, width in columns)
            + bytes([0]))


with open(os.path.join(folder, "rep.dat"), "wb") as stored:
    # Description, Country, Catalog #, Cost
    stored.write(stored_definition("", [(0, 350), (1, 150), (3, 110), (7, 120)]))
with open(os.path.join(folder, "report.dat"), "wb") as stored:
    stored.write(bytes([1]) + stored_definition("Countries", [(1, 200)]) + bytes([0]))

pdf = os.path.join(work, "report.pdf")
laid_out = re.fullmatch(r"(\d+) pages\n", run(report, folder, pdf))
if not laid_out:
    fail("numora-report did not say how many pages it printed")

pages = int(re.search(r"^Pages:\s+(\d+)$", run("pdfinfo", pdf), re.M).group(1))
if pages != int(laid_out.group(1)):
    fail(f"the PDF has {pages} pages, the report laid out {laid_out.group(1)}")

fonts = run("pdffonts", pdf).splitlines()[2:]
if not any(line.split()[0].startswith("LiberationSans") and line.split()[-5] == "yes" for line in fonts):
    fail("Liberation Sans is not embedded:\n" + "\n".join(fonts))

rows = list(csv.DictReader(io.StringIO(run(dbf, "dump", os.path.join(folder, "data.dbf"), "--tag", "IDX0", "--csv"))))
if len(rows) != 200:
    fail(f"numora-dbf dumped {len(rows)} records")


# Whitespace as one space; ligatures the fonts drew ("ﬀ" in "Buffalo") as their letters.
def words(value):
    return " ".join(unicodedata.normalize("NFKC", value).split())


printed = words(run("pdftotext", "-layout", pdf, "-"))
position = 0
for row in rows:
    found = printed.find(words(row["DESCR"]), position)
    if found < 0:
        fail(f"record {row['NUMBER']} \"{row['DESCR']}\" is missing or out of order")
    position = found + len(words(row["DESCR"]))

if "Totals:" not in printed:
    fail("no totals row")
# The totals row is the body's last: its cost is the last amount on the last page.
total = Decimal(re.findall(r"\d{1,3}(?:,\d{3})*\.\d\d", printed)[-1].replace(",", ""))
expected = sum((Decimal(row["COST"]) for row in rows if row["COST"]), Decimal(0))
if total != expected:
    fail(f"the Cost total reads {total}, the stored costs add up to {expected}")

# A template instead of the current definition.
countries = os.path.join(work, "countries.pdf")
run(report, folder, countries, "--template", "Countries")
printed = words(run("pdftotext", "-layout", countries, "-"))
if "Country:" not in printed or "Coin Description:" in printed:
    fail("--template Countries did not print the template's one column")

# One record: the form table's way, that record alone with its own total.
single = os.path.join(work, "single.pdf")
run(report, folder, single, "--record", rows[7]["NUMBER"])
printed = words(run("pdftotext", "-layout", single, "-"))
others = [row["DESCR"] for row in rows if words(row["DESCR"]) in printed and row is not rows[7]]
if words(rows[7]["DESCR"]) not in printed or any(words(d) != words(rows[7]["DESCR"]) for d in others):
    fail(f"--record {rows[7]['NUMBER']} printed other records: {others}")

# A collector in Germany: a database that never had a report printed comes out on A4, and
# weights, silver and gold print with their four decimals, written the German way.
german = os.path.join(work, "german")
os.makedirs(german)
for name in os.listdir(folder):
    if name.lower().startswith("data."):
        shutil.copy(os.path.join(folder, name), german)
with open(os.path.join(german, "report.dat"), "wb") as stored:
    # Description, Weight, Silver, Gold on A4
    stored.write(bytes([1]) + stored_definition("Metals", [(0, 300), (15, 120), (16, 120), (17, 120)], 2)
                 + bytes([0]))
german_environment = dict(environment, LANG="de_DE.UTF-8")
del german_environment["LC_ALL"]


def written_in_german(stored):
    whole, _, decimals = stored.partition(".")
    return f"{int(whole):,}".replace(",", ".") + "," + decimals


for arguments, what in [([], "the default report"), (["--template", "Metals"], "the metals template")]:
    output = os.path.join(work, "german.pdf")
    run(report, german, output, *arguments, env=german_environment)
    size = re.search(r"^Page size:\s+(.*)$", run("pdfinfo", output), re.M).group(1)
    if "(A4)" not in size:
        fail(f"{what} under de_DE printed on {size}, not A4")
printed = words(run("pdftotext", "-layout", output, "-"))
for row in rows:
    for column in ("WEIGHT", "SILVER", "GOLD"):
        if row[column] and written_in_german(row[column]) not in printed:
            fail(f"record {row['NUMBER']}: {column} {row[column]} is not printed as {written_in_german(row[column])}")

# What cannot be done is said, with a non-zero exit, and leaves no file behind.
empty = os.path.join(work, "empty")
os.makedirs(empty)
missing_output = os.path.join(work, "no such folder", "out.pdf")
for arguments, code in [
    ([], 2),
    ([folder], 2),
    ([folder, pdf, "--bogus"], 2),
    ([folder, pdf, "--record"], 2),
    ([folder, pdf, "--record", "0"], 2),
    ([folder, pdf, "--record", "x"], 2),
    ([folder, pdf, "--record", "100000"], 2),
    ([folder, pdf, "--template", "Nothing by that name"], 2),
    ([os.path.join(work, "nowhere"), pdf], 2),
    ([empty, pdf], 2),
    ([folder, missing_output], 1),
]:
    done = subprocess.run([report, *arguments], capture_output=True, text=True, env=environment)
    if done.returncode != code or "numora-report: " not in done.stderr:
        fail(f"numora-report {arguments} ended with {done.returncode}, not {code}: {done.stderr}")
if os.path.exists(missing_output):
    fail("a failed printout left a file")

print(f"{len(rows)} descriptions in order on {pages} pages, Cost total {total}")
