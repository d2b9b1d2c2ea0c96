#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Fourmend authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the Windows setup's languages (an NSIS include file) from the setup's English texts
(SetupTexts.pot) and the translation catalogues (po/LANG.po): the Modern UI's pages in English and
in the language of each catalogue, and one LangString per text and language, English for a text
a catalogue leaves untranslated or marks fuzzy.

    setup-language-strings.py SetupTexts.pot OUTPUT.nsh [po/de.po po/fr.po ...]

A catalogue of a language that NSIS has no pages for is left out."""

import re
import sys
from pathlib import Path

# The NSIS language (its Modern UI language file's name) of a catalogue's language, for the
# languages a catalogue is likeliest to come for; a new one is a line here.
NSIS_LANGUAGES = {
    "cs": "Czech", "da": "Danish", "de": "German", "es": "Spanish", "fi": "Finnish",
    "fr": "French", "hu": "Hungarian", "it": "Italian", "ja": "Japanese", "nb": "Norwegian",
    "nl": "Dutch", "pl": "Polish", "pt": "Portuguese", "pt_BR": "PortugueseBR", "ru": "Russian",
    "sv": "Swedish", "tr": "Turkish", "uk": "Ukrainian", "zh_CN": "SimpChinese",
    "zh_TW": "TradChinese",
}
CONTEXT_PREFIX = "setup "


class Entry:
    def __init__(self):
        self.context = None
        self.msgid = None
        self.msgstr = None
        self.fuzzy = False
        self.nsis = []


def unquote(text):
    """The value of a PO string literal's inside."""
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r"}
    return re.sub(r'\\(.)', lambda m: escapes.get(m.group(1), m.group(1)), text)


def read_po(path):
    """The entries of a PO file, in order, with plain (non-plural) texts."""
    entries = []
    entry = Entry()
    field = None

    def finish():
        nonlocal entry
        if entry.msgid is not None:
            entries.append(entry)
        entry = Entry()

    for line in Path(path).read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if not line:
            finish()
            field = None
            continue
        if line.startswith("#,"):
            if entry.msgid is not None:
                finish()
            entry.fuzzy = "fuzzy" in line
            continue
        if line.startswith("#. NSIS:"):
            entry.nsis = [a.strip() for a in line[len("#. NSIS:"):].split(",") if a.strip()]
            continue
        if line.startswith("#"):
            continue
        match = re.match(r'^(msgctxt|msgid|msgid_plural|msgstr(?:\[\d+\])?)\s+"(.*)"$', line)
        if match:
            keyword, value = match.groups()
            if keyword in ("msgctxt", "msgid") and entry.msgstr is not None:
                finish()
            field = keyword
            if keyword == "msgctxt":
                entry.context = unquote(value)
            elif keyword == "msgid":
                entry.msgid = unquote(value)
            elif keyword == "msgstr":
                entry.msgstr = unquote(value)
            else:
                field = None
            continue
        match = re.match(r'^"(.*)"$', line)
        if match and field:
            value = unquote(match.group(1))
            if field == "msgctxt":
                entry.context += value
            elif field == "msgid":
                entry.msgid += value
            elif field == "msgstr":
                entry.msgstr += value
    finish()
    return entries


def nsis_string(text, arguments, name):
    """`text` as the inside of a quoted NSIS string, its placeholders replaced by `arguments`."""
    out = []
    next_argument = 0
    for part in re.split(r'(%(?:\d+\$)?s|%%)', text):
        if part == "%%":
            out.append("%")
        elif re.fullmatch(r'%(?:\d+\$)?s', part):
            if part == "%s":
                index = next_argument
                next_argument += 1
            else:
                index = int(part[1:-2]) - 1
            if index >= len(arguments):
                sys.exit(f"{name}: more placeholders than NSIS expressions in {text!r}")
            out.append(arguments[index])
        else:
            out.append(part.replace("$", "$$").replace('"', '$\\"').replace("\r", "")
                       .replace("\n", "$\\r$\\n").replace("\t", "$\\t"))
    return "".join(out)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    template, output, catalogues = sys.argv[1], sys.argv[2], sys.argv[3:]
    texts = [e for e in read_po(template) if e.context and e.context.startswith(CONTEXT_PREFIX)]
    lines = ["; Made by setup-language-strings.py from SetupTexts.pot and the catalogues of po/.",
             "; The first language is the one for a Windows display language that has none here.",
             '!insertmacro MUI_LANGUAGE "English"']
    translations = {}
    for catalogue in sorted(catalogues):
        language = Path(catalogue).stem
        if language in NSIS_LANGUAGES:
            lines.append(f'!insertmacro MUI_LANGUAGE "{NSIS_LANGUAGES[language]}"')
            translations[language] = {(e.context, e.msgid): e.msgstr for e in read_po(catalogue)
                                      if e.msgstr and not e.fuzzy}
    for text in texts:
        name = text.context[len(CONTEXT_PREFIX):]
        lines.append(f'LangString {name} ${{LANG_ENGLISH}} '
                     f'"{nsis_string(text.msgid, text.nsis, name)}"')
        for language, translated in sorted(translations.items()):
            wording = translated.get((text.context, text.msgid), text.msgid)
            lines.append(f'LangString {name} ${{LANG_{NSIS_LANGUAGES[language].upper()}}} '
                         f'"{nsis_string(wording, text.nsis, name)}"')
    # With a byte order mark, so that NSIS reads it as UTF-8 whatever the build machine's code page.
    Path(output).parent.mkdir(parents=True, exist_ok=True)
    Path(output).write_text("\ufeff" + "\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
