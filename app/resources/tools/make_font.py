#!/usr/bin/env python3
"""Makes the program's font: the CJK font with an ellipsis glyph (U+2026)
taken from a Latin font and scaled to the CJK font's units.

The CJK font has no Latin glyphs; Latin text is drawn by the system's
fallback. Qt shortens a text with "..." only when the primary font draws
U+2026 (or '.'), so without this glyph every text that Qt itself elides, in
lists, combo boxes and file dialogs, would lose its end with no mark.

usage: make_font.py <cjk.ttf> <latin.ttf> <out.ttf>"""
import sys

from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

ELLIPSIS = 0x2026


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    # The CJK font keeps its glyphs as they are: no bounds are worked out again.
    cjk, latin = TTFont(sys.argv[1], recalcBBoxes=False, recalcTimestamp=False), TTFont(sys.argv[2])
    if ELLIPSIS not in cjk.getBestCmap():
        source_name = latin.getBestCmap()[ELLIPSIS]
        scale = cjk["head"].unitsPerEm / latin["head"].unitsPerEm
        glyph_set = latin.getGlyphSet()
        pen = TTGlyphPen(None)
        glyph_set[source_name].draw(TransformPen(pen, (scale, 0, 0, scale, 0, 0)))
        name = "uni2026"
        order = cjk.getGlyphOrder() + [name]
        cjk.setGlyphOrder(order)
        cjk["glyf"][name] = pen.glyph()
        cjk["glyf"][name].recalcBounds(cjk["glyf"])
        advance, _ = latin["hmtx"][source_name]
        cjk["hmtx"][name] = (round(advance * scale), cjk["glyf"][name].xMin)
        if "vmtx" in cjk:
            cjk["vmtx"][name] = (cjk["head"].unitsPerEm, 0)
        for table in cjk["cmap"].tables:
            if table.isUnicode():
                table.cmap[ELLIPSIS] = name
        cjk["maxp"].numGlyphs = len(order)
    cjk.save(sys.argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main())
