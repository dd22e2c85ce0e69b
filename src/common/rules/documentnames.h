#pragma once

// The names of the document store: every page the office files for a client or a contract is one
// file under the data folder's "Dokumentumok", in the bucket folder of its owner (the first four of
// the owner's seven digits), named by main type (1 client, 2 contract), three-digit type code,
// seven-digit owner number and the page number, then the extension: "2003001234501.jpg".
// No files are touched here (documentstore.h does that).

#include <QString>
#include <optional>

namespace kelvora::docstore {

inline constexpr int kClientDocument = 1;
inline constexpr int kContractDocument = 2;
// The largest numbers a name of thirteen characters holds.
inline constexpr qint64 kMaxOwner = 9999999;
inline constexpr int kMaxTypeCode = 999;
inline constexpr int kMaxPage = 99;
// The page search counts with a 16-bit number, as every writer of the store always has.
inline constexpr int kMaxPageSearch = 32767;

// The store root: the data folder's "Dokumentumok" (no closing separator).
QString storeRoot();
// The owner's seven digits ("0012345"); a negative owner keeps its sign before seven digits.
QString ownerDigits(qint64 owner);
// The bucket of an owner: the first four of its seven digits ("0012").
QString bucketName(qint64 owner);
// The bucket folder of an owner under the store root (no closing separator).
QString bucketFolder(qint64 owner);
// The name before the extension: main type, type code as three digits, owner as seven, page as
// two (a page past 99 takes three digits and the name fourteen characters).
QString baseName(int mainType, int typeCode, qint64 owner, int page);
// The part of a base name before its page: main type, three-digit type code, seven-digit owner.
QString pageStem(int mainType, int typeCode, qint64 owner);
// True when the numbers make the thirteen-character name the store's readers rely on.
bool nameFits(int typeCode, qint64 owner, int page);

// A store name read back. The page is the digits from the twelfth character up to the extension
// (so a hundredth page "…100.jpg" reads as 100).
struct StoreName {
    int mainType = 0;
    int typeCode = 0;
    qint64 owner = 0;
    int page = 0;
    QString extension;  // with its dot, as the name has it; empty when it has none
};
// Reads a file name (no folder) as a store name: its first twelve characters are digits, the
// page digits that follow run up to the extension or the end. Anything else gives no value.
std::optional<StoreName> parseStoreName(const QString& fileName);

// The full path of a register row: the folder, one separator unless it already ends in one
// ("/" or "\"), the file name.
QString registerFullPath(const QString& folder, const QString& fileName);

// The item code where one list offers both main types: main type × 1000 + type code.
inline int itemCode(int mainType, int typeCode) {
    return mainType * 1000 + typeCode;
}

}  // namespace kelvora::docstore
