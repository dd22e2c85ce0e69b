/*
 * Builds a little-endian TIFF page by page, pixels first and directory after them, and chains the
 * pages by writing each directory's offset into the link left open before it.
 */
#pragma once

// Small TIFF files for the document view's tests, made in memory.

#include <QByteArray>

namespace kelvora::test {

// An uncompressed grey TIFF of `pages` pages, page i of width 10 + i.
inline QByteArray tiffBytes(int pages, int h = 8) {
    // The length is given because the text contains zero bytes. The last four are the first link,
    // at offset 4.
    QByteArray out("II*\0\0\0\0\0", 8);
    auto put16 = [](QByteArray& b, int at, quint16 v) { b[at] = char(v & 0xff), b[at + 1] = char(v >> 8); };
    auto put32 = [&](QByteArray& b, int at, quint32 v) {
        put16(b, at, v & 0xffff), put16(b, at + 2, v >> 16);
    };
    int linkAt = 4;
    for (int i = 0; i < pages; ++i) {
        const int w = 10 + i;
        const int data = out.size();
        out.append(QByteArray(w * h, char(40 * i)));
        // A directory must begin at an even offset; 11 x 7 pixels would leave an odd one.
        if (out.size() % 2) out.append('\0');
        const int ifd = out.size();
        put32(out, linkAt, ifd);
        const quint16 tags[][3] = {{256, 3, quint16(w)}, {257, 3, quint16(h)}, {258, 3, 8},
                                   {259, 3, 1},          {262, 3, 1},          {273, 4, 0},
                                   {277, 3, 1},          {278, 3, quint16(h)}, {279, 4, 0}};
        out.append(QByteArray(2 + 9 * 12 + 4, '\0'));
        put16(out, ifd, 9);
        for (int t = 0; t < 9; ++t) {
            const int e = ifd + 2 + t * 12;
            put16(out, e, tags[t][0]);
            put16(out, e + 2, tags[t][1]);
            put32(out, e + 4, 1);
            const quint32 v = tags[t][0] == 273   ? quint32(data)
                              : tags[t][0] == 279 ? quint32(w * h)
                                                  : tags[t][2];
            // A 16-bit value fills the first two bytes of the four-byte field; the others stay
            // zero.
            if (tags[t][1] == 3)
                put16(out, e + 8, quint16(v));
            else
                put32(out, e + 8, v);
        }
        // The next page's link; left at zero, it ends the chain.
        linkAt = ifd + 2 + 9 * 12;
    }
    return out;
}

}  // namespace kelvora::test
