// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Reads the compiled Windows version resource of the library (a .res file made by windres
// from the generated .rc) and holds every entry against the values the DLL must carry.

#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QtEndian>
#include <QtTest/QtTest>

#include "VersionTable.h"

#include <algorithm>

namespace {

constexpr quint16 versionResourceType = 16; // RT_VERSION
// Language and code page appear twice in the resource: as hex text in the string table key (0x0409
// and 0x04B0 give "040904b0") and as two words in the Translation value.
constexpr quint16 usEnglish = 0x0409;
constexpr quint16 unicodeCodePage = 0x04B0;

// One node of the version resource tree: key, value and children (VS_VERSIONINFO, String...).
struct Node
{
    QString key;
    bool text = false;
    QByteArray value;
    QList<Node> children;

    // Exact, case-sensitive match among direct children only; the first of several equal keys
    // wins. The pointer refers into the children list, so it holds only while that list is
    // unchanged.
    const Node *child(const QString &name) const
    {
        for (const Node &node : children) {
            if (node.key == name)
                return &node;
        }
        return nullptr;
    }

    QString textValue() const
    {
        QString result;
        // Requiring i + 1 to be in range keeps an odd trailing byte from being read as half a
        // unit. The text ends at the first zero unit, so the stored terminator is not part of the
        // result.
        for (int i = 0; i + 1 < value.size(); i += 2) {
            const char16_t c = qFromLittleEndian<quint16>(value.constData() + i);
            if (c == 0)
                break;
            result.append(QChar(c));
        }
        return result;
    }

    // The index counts 32-bit fields, not bytes: index 2 reads bytes 8 to 11. The caller must
    // ensure that the value is long enough; with the 52 bytes that fixedPart() checks first, 0 to
    // 12 are valid.
    quint32 dword(int index) const
    {
        return qFromLittleEndian<quint32>(value.constData() + 4 * index);
    }
};

// Little-endian reader over a byte range; every read past the end makes it fail.
class Reader
{
public:
    Reader(const QByteArray &data, int begin, int end) : m_data(data), m_pos(begin), m_end(end) { }

    bool ok() const { return m_ok; }
    int pos() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_end; }

    quint16 word()
    {
        if (!take(2))
            return 0;
        return qFromLittleEndian<quint16>(m_data.constData() + m_pos - 2);
    }
    quint32 dword()
    {
        if (!take(4))
            return 0;
        return qFromLittleEndian<quint32>(m_data.constData() + m_pos - 4);
    }
    QByteArray bytes(int count)
    {
        if (!take(count))
            return {};
        return m_data.mid(m_pos - count, count);
    }
    QString zeroTerminated()
    {
        QString result;
        while (m_ok) {
            // A failed read also yields 0 and ends the loop, so only ok() tells a real terminator
            // from running out of data.
            const quint16 c = word();
            if (c == 0)
                break;
            result.append(QChar(c));
        }
        return result;
    }
    // Resource type or name: 0xFFFF followed by a number, or a string. Numbers come back as
    // "#16".
    QString idOrName()
    {
        // Peeks without advancing, because a word other than 0xFFFF is already the first character
        // of the string.
        if (m_pos + 2 <= m_end
            && qFromLittleEndian<quint16>(m_data.constData() + m_pos) == 0xFFFF) {
            word();
            return QStringLiteral("#%1").arg(word());
        }
        return zeroTerminated();
    }
    // Padding to the next multiple of four; a node's last padding may lie past its end.
    void alignTo4() { m_pos = std::min(m_end, m_pos + (4 - m_pos % 4) % 4); }

private:
    // Every read passes through here. A failure is sticky: later reads fail too and return zero or
    // empty, so callers can do a series of reads and check ok() once.
    bool take(int count)
    {
        if (!m_ok || count < 0 || m_end - m_pos < count) {
            m_ok = false;
            return false;
        }
        m_pos += count;
        return true;
    }

    // Held by reference, so the byte array must outlive the reader.
    const QByteArray &m_data;
    int m_pos;
    int m_end;
    bool m_ok = true;
};

// Reads the node at begin into node and returns its length, or -1 if it is malformed.
int readNode(const QByteArray &data, int begin, int end, Node *node)
{
    Reader header(data, begin, end);
    const int length = header.word();
    const int valueLength = header.word();
    const quint16 type = header.word();
    // Six bytes are the three header words, the least a node can have. This minimum also
    // guarantees that the loop over the children advances.
    if (!header.ok() || length < 6 || length > end - begin || type > 1)
        return -1;
    // Children are read against this end rather than the caller's, so a child that claims to reach
    // beyond its parent is rejected.
    const int nodeEnd = begin + length;
    Reader reader(data, header.pos(), nodeEnd);
    node->key = reader.zeroTerminated();
    node->text = type == 1;
    reader.alignTo4();
    // Text values are counted in UTF-16 units, binary ones in bytes.
    node->value = reader.bytes(node->text ? 2 * valueLength : valueLength);
    reader.alignTo4();
    if (!reader.ok())
        return -1;
    int pos = reader.pos();
    while (pos < nodeEnd) {
        Node child;
        const int childLength = readNode(data, pos, nodeEnd, &child);
        if (childLength < 0)
            return -1;
        node->children.append(child);
        pos += childLength;
        // A child's length leaves out the padding after it: a child at 100 with length 70 ends at
        // 170, and the next one starts at 172. After the last child this may step past nodeEnd,
        // which just ends the loop.
        pos += (4 - pos % 4) % 4;
    }
    return length;
}

struct Resource
{
    QString type;
    QString name;
    quint16 language = 0;
    // Offset of the resource's data from the start of the file, with the entry header already
    // skipped.
    int offset = 0;
    int size = 0;
};

// Walks the entries from start to end. On a malformed entry it sets ok to false and returns those
// read so far.
QList<Resource> readResources(const QByteArray &data, bool *ok)
{
    QList<Resource> resources;
    *ok = true;
    int pos = 0;
    while (pos < data.size()) {
        Reader reader(data, pos, data.size());
        // A size of 2^31 or more turns negative here and is caught by the check below.
        const int dataSize = reader.dword();
        const int headerSize = reader.dword();
        Resource resource;
        resource.type = reader.idOrName();
        resource.name = reader.idOrName();
        reader.alignTo4();
        reader.dword(); // data version
        reader.word(); // memory flags
        resource.language = reader.word();
        // Relies on the stored header size, since the header has further fields after the language
        // that are not read. With numeric type and name it takes 32 bytes: 8 for the sizes, 8 for
        // the two ids and 16 for the rest.
        resource.offset = pos + headerSize;
        resource.size = dataSize;
        if (!reader.ok() || headerSize < 32 || dataSize < 0 || resource.offset > data.size()
            || data.size() - resource.offset < dataSize) {
            *ok = false;
            return resources;
        }
        // The file starts with an empty entry that only marks the format.
        if (dataSize > 0)
            resources.append(resource);
        pos = resource.offset + dataSize;
        pos += (4 - pos % 4) % 4;
    }
    return resources;
}

} // namespace

class tst_VersionResource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oneVersionResource();
    void fixedPart_data();
    void fixedPart();
    void strings_data();
    void strings();
    void translation();

private:
    QList<Resource> m_resources;
    Node m_root;
};

// Qt Test runs this before the other tests and skips them if it fails, so they can rely on a
// parsed m_resources and m_root. The nodes keep their own strings and byte arrays, so data may go
// out of scope here.
void tst_VersionResource::initTestCase()
{
    QFile file(QStringLiteral(MARROW_VERSION_RESOURCE));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QByteArray data = file.readAll();
    bool ok = false;
    m_resources = readResources(data, &ok);
    QVERIFY2(ok, "malformed .res file");
    for (const Resource &resource : qAsConst(m_resources)) {
        if (resource.type == QStringLiteral("#%1").arg(versionResourceType)) {
            QVERIFY2(readNode(data, resource.offset, resource.offset + resource.size, &m_root) > 0,
                     "malformed version resource");
        }
    }
}

void tst_VersionResource::oneVersionResource()
{
    // A mismatch returns from the test, which makes the call to first() below valid.
    QCOMPARE(m_resources.size(), 1);
    const Resource &resource = m_resources.first();
    QCOMPARE(resource.type, QStringLiteral("#16"));
    QCOMPARE(resource.name, QStringLiteral("#1"));
    QCOMPARE(resource.language, usEnglish);
    QCOMPARE(m_root.key, QStringLiteral("VS_VERSION_INFO"));
    QVERIFY(!m_root.text);
    QCOMPARE(m_root.value.size(), 52); // VS_FIXEDFILEINFO
}

void tst_VersionResource::fixedPart_data()
{
    MarrowTest::addFixedVersionRows();
}

void tst_VersionResource::fixedPart()
{
    QFETCH(int, index);
    QFETCH(quint32, expected);
    QCOMPARE(m_root.value.size(), 52);
    QCOMPARE(m_root.dword(index), expected);
}

void tst_VersionResource::strings_data()
{
    MarrowTest::addVersionStringRows();
}

void tst_VersionResource::strings()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const Node *info = m_root.child(QStringLiteral("StringFileInfo"));
    QVERIFY(info);
    // The one string table: US English, Unicode.
    QCOMPARE(info->children.size(), 1);
    const Node &table = info->children.first();
    QCOMPARE(table.key, QStringLiteral("040904b0"));
    // The data rows look up only expected keys; the count is what catches an additional entry.
    QCOMPARE(table.children.size(), 10);
    const Node *entry = table.child(key);
    QVERIFY2(entry, qPrintable(key));
    QVERIFY(entry->text);
    QCOMPARE(entry->textValue(), expected);
}

void tst_VersionResource::translation()
{
    const Node *info = m_root.child(QStringLiteral("VarFileInfo"));
    QVERIFY(info);
    QCOMPARE(info->children.size(), 1);
    const Node *translation = info->child(QStringLiteral("Translation"));
    QVERIFY(translation);
    QCOMPARE(translation->value.size(), 4);
    // Language comes first, then code page, each little-endian: the bytes 09 04 B0 04.
    QCOMPARE(qFromLittleEndian<quint16>(translation->value.constData()), usEnglish);
    QCOMPARE(qFromLittleEndian<quint16>(translation->value.constData() + 2), unicodeCodePage);
    // StringFileInfo and VarFileInfo, with nothing else beside them.
    QCOMPARE(m_root.children.size(), 2);
}

QTEST_APPLESS_MAIN(tst_VersionResource)
#include "tst_version_resource.moc"
