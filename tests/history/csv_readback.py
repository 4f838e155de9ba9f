# SPDX-License-Identifier: GPL-3.0-or-later
# The exported CSV read back as a French spreadsheet reads it: Python's csv module and, with
# --libreoffice, LibreOffice Calc headless; both must find the 17 columns and the numbers.
import csv
import os
import shutil
import subprocess
import sys
import tempfile

HEADER = ["date", "heure", "série", "catégorie", "positions", "style", "timbre", "accord demandé", "famille",
          "chiffrage", "notes", "clics", "résultat", "juste du premier coup", "réflexion (s)", "réécoutes",
          "à revoir"]


def sample(tests_binary, folder):
    path = os.path.join(folder, "réponses.csv")
    subprocess.run([tests_binary, "--gtest_filter=HistoryQueriesTest.TheCsvOpensInAFrenchSpreadsheet"],
                   env=dict(os.environ, ACCORDS_CSV_SAMPLE=path), check=True, stdout=subprocess.DEVNULL)
    return path


def check_rows(rows, reflections):
    assert rows[0] == HEADER, rows[0]
    assert len(rows) == 4, rows
    for row in rows[1:]:
        assert len(row) == len(HEADER), row
    column = HEADER.index
    assert [r[column("juste du premier coup")] for r in rows[1:]] == ["non", "oui", "non"], rows
    assert [r[column("réflexion (s)")] for r in rows[1:]] == reflections, rows
    assert rows[2][column("timbre")] == "20 – Orgue d'église", rows[2]
    assert rows[1][column("chiffrage")] == "6 4", rows[1]


def python_csv(path):
    with open(path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f, delimiter=";"))
    check_rows(rows, ["3,000", "1,500", ""])
    # The user's decimal comma: a French reader turns it into numbers.
    assert float(rows[2][HEADER.index("réflexion (s)")].replace(",", ".")) == 1.5


def libreoffice(path, folder):
    # Opened as a French user opens it (semicolons, UTF-8, French numbers), saved again with tabs
    # and raw values: the reflection times must have become numbers.
    out = os.path.join(folder, "out")
    subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + os.path.join(folder, "profile"),
                    "--infilter=CSV:59,34,76,1,,1036", "--convert-to", "csv:Text - txt - csv (StarCalc):9,34,76,1,,1033",
                    "--outdir", out, path], check=True, stdout=subprocess.DEVNULL, timeout=120)
    with open(os.path.join(out, os.path.basename(path)), encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f, delimiter="\t"))
    check_rows(rows, ["3", "1.5", ""])


def main():
    tests_binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        path = sample(tests_binary, folder)
        python_csv(path)
        print("csv_readback: Python's csv module finds the 17 columns")
        if "--libreoffice" in sys.argv:
            if not shutil.which("soffice"):
                sys.exit("csv_readback: soffice is missing (libreoffice-calc-nogui)")
            libreoffice(path, folder)
            print("csv_readback: LibreOffice Calc finds the 17 columns and the numbers")


if __name__ == "__main__":
    main()
