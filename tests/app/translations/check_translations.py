#!/usr/bin/env python3
"""Every text the program passes through tr() must be translated in each
catalogue, under the context the toolkit will look it up in.

lupdate extracts (context, key) pairs from the sources exactly as the toolkit
sees them; each catalogue must hold a finished, non-empty translation for
every pair. The English catalogue (the first) holds no full-width punctuation
copied from a Chinese text, such as "：" after a label. Each Chinese catalogue
calls one thing by one word: the words it settled against (OTHER_WORDS) do
not come back, nor an English word left in a Chinese text. Exits non-zero and
lists what is missing or wrong."""
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path


# For each Chinese catalogue, by file name: word not to use -> the word used.
OTHER_WORDS = {
    "language_zh_CN.ts": {"账户": "账号", "license": "授权码", "报警": "告警", "检测": "侦测"},
    "language_zh_TW.ts": {
        "設備": "裝置", "分組": "群組", "帳戶": "帳號", "視頻": "影片", "license": "授權碼",
        "添加": "新增", "當前": "目前", "窗口": "視窗", "打開": "開啟", "在線": "線上",
        "警報": "告警", "檢測": "偵測",
    },
}


def messages(ts_path, finished_only):
    """Maps (context, source) to the translation text of one catalogue."""
    root = ET.parse(ts_path).getroot()
    found = {}
    for context in root.iter("context"):
        name = context.findtext("name") or ""
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            if translation is None:
                continue
            if finished_only and translation.get("type") in ("unfinished", "obsolete", "vanished"):
                continue
            numerus = translation.findall("numerusform")
            text = "".join(n.text or "" for n in numerus) if numerus else (translation.text or "")
            found[(name, source)] = text
    return found


def main():
    if len(sys.argv) < 4:
        print("usage: check_translations.py <lupdate> <source folder> <catalogue.ts>...", file=sys.stderr)
        return 2
    lupdate, sources, catalogues = sys.argv[1], sys.argv[2], sys.argv[3:]
    with tempfile.TemporaryDirectory() as tmp:
        extracted = Path(tmp) / "extracted.ts"
        run = subprocess.run([lupdate, "-silent", "-no-obsolete", "-locations", "none", sources,
                              "-ts", str(extracted)], capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr, file=sys.stderr)
            return 1
        used = sorted(messages(extracted, finished_only=False)) if extracted.exists() else []
    failures = 0
    for catalogue in catalogues:
        translated = messages(catalogue, finished_only=True)
        for key in used:
            if not translated.get(key, "").strip():
                print(f"{Path(catalogue).name}: no translation of \"{key[1]}\" in context {key[0]}")
                failures += 1
    # Full-width forms and CJK punctuation: "：", "，", "（", "。" and the like.
    full_width = re.compile("[\u3000-\u303f\uff00-\uffef]")
    for key, text in sorted(messages(catalogues[0], finished_only=False).items()):
        if full_width.search(text):
            print(f"{Path(catalogues[0]).name}: full-width punctuation in \"{key[1]}\" ({key[0]}): {text!r}")
            failures += 1
    for catalogue in catalogues:
        words = OTHER_WORDS.get(Path(catalogue).name, {})
        for key, text in sorted(messages(catalogue, finished_only=False).items()):
            for word, settled in words.items():
                if word in text:
                    print(f"{Path(catalogue).name}: \"{word}\" in \"{key[1]}\" ({key[0]}), where the catalogue says "
                          f"\"{settled}\": {text!r}")
                    failures += 1
    print(f"{len(used)} texts used, {len(catalogues)} catalogues, {failures} faults")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
