// PDF files read back with poppler's tools, as a reader's viewer sees them: the page count,
// a page's text and its words with their places.
#pragma once

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

inline QString PopplerOutput(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// 0 when the file is no PDF that poppler reads.
inline int PdfPages(const QString& path) {
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                   QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match =
        pages.match(PopplerOutput(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The text of page 1.. (all pages with 0).
inline QString PdfText(const QString& path, int page = 0) {
    QStringList arguments;
    if (page > 0) arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    return PopplerOutput(QStringLiteral("pdftotext"), arguments << path << "-");
}

struct PdfWord {
    QString text;
    QRectF place; // in points from the page's top left corner
};

inline std::vector<PdfWord> PdfWords(const QString& path, int page) {
    const QString html =
        PopplerOutput(QStringLiteral("pdftotext"), {"-bbox", "-f", QString::number(page), "-l",
                                                    QString::number(page), path, "-"});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back(
            {m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}
