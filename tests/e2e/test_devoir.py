# SPDX-License-Identifier: GPL-3.0-or-later
"""A devoir end to end, without sound, on the fast clock.

A devoir of three parts (Accords, Enchaînements, Dictée), one question each, done through the
windows of `accords --devoir`: the name typed once; the Accords question answered by trying
the cells in turn in the trainer's own window; the progression and the dictation given up
(Escape) in the window "Enchaînements". The copy beside the results file then holds the three
parts with the marks those answers make, and reads intact; "Imprimer…" writes it as a PDF
(pdfinfo's page count, pdftotext's words, its three pictures); `accords --classe` on a folder with the copy and a
copy of another devoir exports the class as CSV with the same marks."""
import json
import os
import shutil
import subprocess
import time

from harness import Session, run

DEVOIR = {
    "format": "accords-devoir", "version": 1, "titre": "Devoir e2e", "professeur": "Mme Lefèvre",
    "parties": [
        {"type": "accords", "famille": 1, "nombre": 1},
        {"type": "enchainements", "formules": ["Cadence parfaite (majeur)"], "tonalites": ["do majeur"], "nombre": 1},
        {"type": "dictee", "formules": ["Cadence parfaite (majeur)"], "tonalites": ["do majeur"], "nombre": 1},
    ],
}
STUDENT = "Camille Martin"
TRAINER = "Reconnaissance auditive d'accords"
BITBTN1 = (534 + 18, 417 + 18)
IMAGE_LEFT, IMAGE_TOP_8 = 29, 317  # the grid block with 8 chord types


def cell_centre(chord_type):
    index = chord_type - 1
    return IMAGE_LEFT + 307 + 70 * (index % 4) + 35, IMAGE_TOP_8 + 35 * (index // 4) + 17


def wait_for(condition, what, timeout=20.0):
    deadline = time.monotonic() + timeout
    while not condition():
        assert time.monotonic() < deadline, f"waited in vain for {what}"
        time.sleep(0.02)


def focus(session, window):
    session.window = window
    session.xdotool("windowactivate", "--sync", window, check=False)
    session.xdotool("windowfocus", "--sync", window)


def read_copy(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def parts_done(path):
    if not os.path.exists(path):
        return 0
    try:
        return sum(1 for p in read_copy(path)["parties"] if p["terminee"])
    except (ValueError, KeyError):  # being renamed into place
        return 0


def save_through_dialog(session, path):
    """The file dialog that a button opened: the name typed in its field, Enter."""
    dialog = None
    deadline = time.monotonic() + 20
    while dialog is None:
        for name in ("Imprimer la copie", "Exporter la classe"):
            found = session.xdotool("search", "--onlyvisible", "--name", "^" + name + "$", check=False).split()
            if found:
                dialog = found[-1]
        assert time.monotonic() < deadline, "no file dialog"
        time.sleep(0.05)
    focus(session, dialog)
    session.xdotool("key", "ctrl+a")
    session.xdotool("type", "--delay", "0", path)
    session.xdotool("key", "Return")
    wait_for(lambda: os.path.exists(path), f"the file {path}")


def scenario(program):
    with Session(program, fast_clock=True) as session:
        devoir = os.path.join(session.home, "devoir.accords")
        with open(devoir, "w", encoding="utf-8") as f:
            json.dump(DEVOIR, f, ensure_ascii=False)
        copy = os.path.join(session.home, "Vellarinde", "Devoirs", f"Devoir e2e - {STUDENT}.accords-copie")
        session.start(["--devoir", devoir])
        session.dismiss_no_device_box()
        window = session.find_window("Devoir — Devoir e2e")
        focus(session, window)
        session.xdotool("type", "--delay", "0", STUDENT)
        session.xdotool("key", "Return")

        # Accords: the cells tried in turn until the right one ends the part.
        focus(session, session.find_window(TRAINER))
        session.click(*BITBTN1)
        tried = 0
        while parts_done(copy) < 1:
            tried += 1
            assert tried <= 8, "no cell of the first family answered the question"
            session.click(*cell_centre(tried))
            time.sleep(0.1)
        wait_for(lambda: not session.xdotool("search", "--onlyvisible", "--name", "^" + TRAINER + "$",
                                             check=False).split(), "the trainer's window to close")

        # Enchaînements: asked, then given up.
        focus(session, window)
        session.xdotool("key", "space")  # "Commencer la partie 2" has the focus
        progressions = session.find_window("Enchaînements — devoir")
        focus(session, progressions)
        session.xdotool("key", "space")
        time.sleep(0.3)
        session.xdotool("key", "Escape")
        wait_for(lambda: parts_done(copy) >= 2, "the second part in the copy")

        # Dictée: asked, then given up.
        focus(session, session.find_window("Devoir — Devoir e2e"))
        session.xdotool("key", "space")
        dictation = session.find_window("Enchaînements — devoir")
        focus(session, dictation)
        session.xdotool("key", "space")
        time.sleep(0.3)
        session.xdotool("key", "Escape")
        wait_for(lambda: parts_done(copy) >= 3, "the third part in the copy")

        data = read_copy(copy)
        assert data["eleve"] == STUDENT and data["devoir"]["titre"] == "Devoir e2e", data
        chords, progression, dictee = data["parties"]
        question = chords["questions"][0]
        presses = [p[0] for p in question["appuis"]]
        assert presses == list(range(1, tried + 1)), (presses, tried)
        assert question["demande"] == tried, question
        chords_mark = 20 if tried == 1 else 0
        assert chords["resume"]["note"] == chords_mark, chords["resume"]
        assert [c["issue"] for c in progression["enchainements"][0]["accords"]] == ["abandon"] * 4, progression
        assert progression["resume"]["note"] == 0, progression["resume"]
        assert dictee["dictees"][0]["abandon"] is True and len(dictee["dictees"][0]["corrige"]) == 4, dictee
        dictation_mark = dictee["dictees"][0]["note"]
        print(f"copy: {tried} presses for the chord, marks {chords_mark}, 0, {dictation_mark}")

        # "Imprimer…": the copy as a PDF.
        focus(session, session.find_window("Devoir — Devoir e2e"))
        session.xdotool("key", "space")  # "Imprimer…" has the focus once the devoir is done
        pdf = os.path.join(session.home, "copie.pdf")
        save_through_dialog(session, pdf)
        wait_for(lambda: os.path.getsize(pdf) > 0, "the PDF's bytes")
        time.sleep(0.3)
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
        pages = int(next(line.split()[-1] for line in info.splitlines() if line.startswith("Pages:")))
        assert 1 <= pages <= 3, info
        text = subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, "-"], capture_output=True, text=True, check=True).stdout
        for words in ("Devoir e2e", "Copie de", STUDENT, "Partie 1 : Accords", "Question 1",
                      "Enchaînement 1 : do majeur", "Partie 3 : Dictée", "corrigé"):
            assert words in text, (words, text)
        # The pictures as the windows draw them: the question's grid, the progression's and the
        # dictation's grand staves.
        with open(pdf, "rb") as f:
            images = f.read().count(b"/Subtype /Image")
        assert images == 3, images
        print(f"PDF: {pages} page(s)")
        session.app.kill()
        session.app.wait()

        # The class: this copy and one of another devoir.
        folder = os.path.join(session.home, "classe")
        os.mkdir(folder)
        shutil.copy(copy, folder)
        other = read_copy(copy)
        other["devoir"]["empreinte"] = "0" * 64
        with open(os.path.join(folder, "autre.accords-copie"), "w", encoding="utf-8") as f:
            json.dump(other, f, ensure_ascii=False)
        session.start(["--classe", folder])
        focus(session, session.find_window("Classe — Devoir e2e"))
        session.xdotool("key", "Tab", "Tab", "space")  # the table, the copies set apart, "Exporter…"
        csv = os.path.join(session.home, "classe.csv")
        save_through_dialog(session, csv)
        time.sleep(0.3)
        with open(csv, encoding="utf-8-sig") as f:
            rows = [line.rstrip("\r\n").split(";") for line in f]
        assert len(rows) == 3, rows  # header, the one student, the class's means
        student = rows[1]
        assert student[0] == STUDENT, student
        expected = [f"{chords_mark:.2f}".replace(".", ","), "0,00", f"{dictation_mark:.2f}".replace(".", ",")]
        assert [student[1], student[4], student[7]] == expected, (student, expected)
        print("class: " + ";".join(student))


if __name__ == "__main__":
    run(scenario)
