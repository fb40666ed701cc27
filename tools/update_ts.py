#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Brings translations/ruzadi_<lang>.ts up to date with the string table.

The table in src/resources/Strings.cpp is the source: one message per text number, its id
"ruzadi-<number>", its source the Traditional Chinese original. A translation already made is
kept; when its original has changed since, it is marked unfinished for the translator to look
at again (an unfinished translation is not built into the program). Texts no longer in the
table are dropped. Translators then work in Qt Linguist on the .ts files alone.

Usage: tools/update_ts.py [LANG...]   (default: every translations/ruzadi_*.ts)
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ESCAPES = {'n': '\n', 't': '\t', '\\': '\\', '"': '"', "'": "'", 'r': '\r'}


def c_string(body):
    out, i = [], 0
    while i < len(body):
        c = body[i]
        if c == '\\':
            out.append(ESCAPES[body[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def table():
    src = open(os.path.join(ROOT, 'src/resources/Strings.cpp'), encoding='utf-8').read()
    start = src.index('kTable[] = {')
    body = src[start:src.index('\n};', start)]
    texts = {}
    for m in re.finditer(r'\{(\d+),((?:\s*"(?:[^"\\]|\\.)*")+)\}', body):
        parts = re.findall(r'"((?:[^"\\]|\\.)*)"', m.group(2))
        texts[int(m.group(1))] = ''.join(c_string(p) for p in parts)
    return texts


def update(path, texts):
    lang = re.match(r'ruzadi_(.+)\.ts$', os.path.basename(path)).group(1)
    old = {}
    if os.path.exists(path):
        for msg in ET.parse(path).getroot().iter('message'):
            tr = msg.find('translation')
            old[msg.get('id')] = (msg.findtext('source') or '', tr.text or '', tr.get('type'))
    ts = ET.Element('TS', version='2.1', language=lang, sourcelanguage='zh_TW')
    ctx = ET.SubElement(ts, 'context')
    ET.SubElement(ctx, 'name').text = 'Ruzadi'
    for number in sorted(texts):
        key = 'ruzadi-%d' % number
        msg = ET.SubElement(ctx, 'message', id=key)
        ET.SubElement(msg, 'source').text = texts[number]
        source, text, kind = old.get(key, ('', '', 'unfinished'))
        tr = ET.SubElement(msg, 'translation')
        tr.text = text
        if kind == 'unfinished' or not text or source != texts[number]:
            tr.set('type', 'unfinished')
    ET.indent(ts)
    with open(path, 'w', encoding='utf-8') as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        f.write(ET.tostring(ts, encoding='unicode'))
        f.write('\n')


def main():
    texts = table()
    langs = sys.argv[1:]
    paths = ([os.path.join(ROOT, 'translations', 'ruzadi_%s.ts' % l) for l in langs] if langs
             else glob.glob(os.path.join(ROOT, 'translations', 'ruzadi_*.ts')))
    for p in paths:
        update(p, texts)
        print(p)


if __name__ == '__main__':
    main()
