// Every text marked for translation in the source tree must have a finished, non-empty
// translation in each of the twelve languages, with the same placeholders as its English source.
// The marked texts are collected by running lupdate over src/ into a scratch file, so a text
// marked in code but never added to the translation files fails here as well.

#include "app/languages/Languages.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QGlyphRun>
#include <QTextLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>

namespace {

struct Message {
    QString context;
    QString source;
    // Set for entries lupdate or a translator marked "unfinished", "vanished" or "obsolete".
    QString type;
    // One form, or one per plural form.
    QStringList forms;
};

// Messages by context, source and disambiguation comment: what Qt looks a translation up by.
using Catalogue = std::map<QString, Message>;

QString Describe(const Message& message) {
    return QStringLiteral("[%1] \"%2\"").arg(message.context, message.source);
}

Catalogue ParseCatalogue(const QByteArray& xml) {
    Catalogue catalogue;
    QXmlStreamReader reader(xml);
    QString context;
    Message message;
    QString comment;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto name = reader.name();
            if (name == u"name") {
                context = reader.readElementText();
            } else if (name == u"message") {
                message = Message{context, {}, {}, {}};
                comment.clear();
            } else if (name == u"source") {
                message.source = reader.readElementText();
            } else if (name == u"comment") {
                comment = reader.readElementText();
            } else if (name == u"translation") {
                message.type = reader.attributes().value(QStringLiteral("type")).toString();
                // Plural entries hold one <numerusform> per form; plain ones hold the text itself.
                QString text;
                while (!reader.atEnd() && !(reader.readNext() == QXmlStreamReader::EndElement &&
                                            reader.name() == u"translation")) {
                    if (reader.isStartElement() && reader.name() == u"numerusform") {
                        message.forms << reader.readElementText();
                    } else if (reader.isCharacters()) {
                        text += reader.text();
                    }
                }
                if (message.forms.isEmpty()) {
                    message.forms << text;
                }
            }
        } else if (reader.isEndElement() && reader.name() == u"message") {
            catalogue[message.context + QChar(0x1f) + message.source + QChar(0x1f) + comment] = message;
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return catalogue;
}

QStringList Placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%L?(\\d+|n)"));
    QStringList found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        found << it.next().captured(1);
    }
    found.sort();
    found.removeDuplicates();
    return found;
}

// What keeps `translated` (one language's file) from translating every text of `marked`.
QStringList Problems(const Catalogue& marked, const Catalogue& translated) {
    QStringList problems;
    for (const auto& [key, wanted] : marked) {
        const auto found = translated.find(key);
        if (found == translated.end()) {
            problems << Describe(wanted) + ": no entry";
            continue;
        }
        const Message& entry = found->second;
        if (!entry.type.isEmpty()) {
            problems << Describe(wanted) + ": " + entry.type;
            continue;
        }
        if (entry.forms.isEmpty()) {
            problems << Describe(wanted) + ": empty";
            continue;
        }
        for (const QString& form : entry.forms) {
            if (form.trimmed().isEmpty()) {
                problems << Describe(wanted) + ": empty";
                break;
            }
            if (Placeholders(form) != Placeholders(wanted.source)) {
                problems << Describe(wanted) + ": placeholders differ in \"" + form + "\"";
                break;
            }
        }
    }
    return problems;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The texts marked anywhere in src/, as lupdate finds them.
Catalogue CollectMarkedTexts(const QTemporaryDir& scratch) {
    const QString sourceRoot = QStringLiteral(VELKOR_SOURCE_DIR "/src");
    QFile list(scratch.filePath("sources.lst"));
    EXPECT_TRUE(list.open(QIODevice::WriteOnly));
    QDirIterator files(sourceRoot, {"*.cpp", "*.h", "*.ui"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        list.write(files.next().toUtf8() + '\n');
    }
    list.close();

    const QString output = scratch.filePath("marked.ts");
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(VELKOR_LUPDATE),
                  {"@" + list.fileName(), "-I", sourceRoot, "-ts", output, "-no-obsolete", "-locations",
                   "none", "-silent"});
    EXPECT_TRUE(lupdate.waitForFinished(120000));
    EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();
    return ParseCatalogue(ReadFile(output));
}

// The characters of `text` that no installed font can draw in the interface's font with its
// fallbacks: each comes out alone as the missing-glyph box (glyph 0).
QString MissingGlyphs(const QString& text) {
    QFont font(QStringLiteral("Montserrat"));
    font.setPixelSize(14);
    QString missing;
    for (const uint character : text.toUcs4()) {
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&character), 1);
        if (one.trimmed().isEmpty() || missing.contains(one)) {
            continue;
        }
        QTextLayout layout(one, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            if (run.glyphIndexes().contains(0u)) {
                missing += one;
            }
        }
    }
    return missing;
}

// The arguments of every call of `function` in `code` (C++ source), each as written; string and
// character literals and nested brackets are skipped over, so their commas split nothing.
std::vector<QStringList> CallArguments(const QString& code, const QString& function) {
    std::vector<QStringList> calls;
    const QRegularExpression call("(?<![\\w.])" + QRegularExpression::escape(function) + "\\s*\\(|[.>]" +
                                  QRegularExpression::escape(function) + "\\s*\\(");
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QStringList arguments;
        QString current;
        int depth = 0;
        for (qsizetype i = match.capturedEnd(); i < code.size(); ++i) {
            const QChar c = code[i];
            if (c == '"' || c == '\'') {
                const qsizetype start = i;
                for (++i; i < code.size() && code[i] != c; ++i) {
                    i += code[i] == '\\' ? 1 : 0;
                }
                current += code.mid(start, i - start + 1);
                continue;
            }
            if (depth == 0 && (c == ',' || c == ')')) {
                arguments << current.trimmed();
                current.clear();
                if (c == ')') {
                    break;
                }
                continue;
            }
            depth += (c == '(' || c == '{' || c == '[') ? 1 : (c == ')' || c == '}' || c == ']') ? -1 : 0;
            current += c;
        }
        calls.push_back(arguments);
    }
    return calls;
}

QStringList StringLiterals(const QString& expression) {
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QStringList found;
    for (auto it = literal.globalMatch(expression); it.hasNext();) {
        found << it.next().captured(1);
    }
    return found;
}

// The statuses and road-point labels the swap engine in `code` stores in a swap record: the
// literals it hands to the calls that set them.
QStringList StoredProgressTexts(const QString& code) {
    // The call, which argument holds the text (-1: the last), and how many arguments a call that
    // sets one has at least.
    const struct {
        const char* function;
        int argument;
        int arguments;
    } setters[] = {
        {"SetSwapStatusText", 0, 1}, {"SetNextState", -1, 3}, {"SetPrevState", -1, 3},
        {"MoveWithStatus", -1, 3},   {"MoveOn", -1, 2},       {"XmrEthCompletePhase", -1, 6},
        {"TurnTo", -1, 5},           {"Completed", -1, 6},    {"MakeRoadPoint", 2, 3},
    };
    QStringList texts;
    for (const auto& setter : setters) {
        for (const QStringList& arguments : CallArguments(code, setter.function)) {
            if (arguments.size() >= setter.arguments) {
                texts << StringLiterals(setter.argument < 0 ? arguments.last() : arguments[setter.argument]);
            }
        }
    }
    texts.removeDuplicates();
    return texts;
}

// The literal parts of the step-log lines the swap engine in `code` writes: the literals it hands
// to the calls that write a line or pass its text on, and those of the fields and constants that
// keep a line or a part of one.
QStringList StoredLogFragments(const QString& code) {
    const struct {
        const char* function;
        int argument;
    } writers[] = {
        {"AppendSwapLog", 2},
        {"AppendLog", 2},
        {"XmrEthLog", 2},
        {"LogStep", 2},
        {"LogStepTxid", 1},
        {"LogWithTxid", 2},
        {"AddLog", 2},
        {"SwapLog", 1},
        {"LogAndSetNextState", 1},
        {"LogTrackEnd", 2},
        {"LogBroadcast", 3},
        {"LogConfirmed", 2},
        {"XmrEthLogConfirmed", 2},
        {"XmrEthFailPhase", 2},
        {"XmrEthCompletePhase", 1},
        {"Completed", 1},
        {"EndTrackInError", 0},
        {"PhaseError", 1},
        {"RefuseSetupData", 1},
        {"ReportInitTxFailure", 1},
        {"ReportBtcInitTxVerifyFailure", 1},
        {"ReportXmrInitTxVerifyFailure", 1},
        {"ReportXmrInitTxSendFailure", 1},
        {"XmrEthWaitTx", 3},
        {"XmrEthSecretTaken", 3},
        {"XmrEthReadyNoticed", 2},
    };
    QStringList fragments;
    for (const auto& writer : writers) {
        for (const QStringList& arguments : CallArguments(code, writer.function)) {
            if (arguments.size() > writer.argument) {
                fragments << StringLiterals(arguments[writer.argument]);
            }
        }
    }
    static const QRegularExpression kept(QStringLiteral(
        "\\.\\w*(?:text|note)\\w*\\s*=\\s*(\"(?:[^\"\\\\]|\\\\.)*\")|"
        "(?:const std::string|const char\\*) k\\w+ = (\"[A-Z](?:[^\"\\\\]|\\\\.)*\")"));
    for (auto it = kept.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        fragments << StringLiterals(match.captured(1) + match.captured(2));
    }
    QStringList found;
    for (QString fragment : fragments) {
        fragment.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        if (fragment.trimmed().size() >= 3) {
            found << fragment;
        }
    }
    found.removeDuplicates();
    return found;
}

// Every line the patterns of `marked` (one context's sources) can show, with each placeholder set
// to one of the context's lower-case parts (a transaction, an item's name) or to a stand-in
// character for what the line keeps as stored.
QStringList PatternInstances(const QStringList& marked) {
    QStringList parts{QStringLiteral("\x01")};
    for (const QString& source : marked) {
        if (!source.contains('%') && source.front().isLower()) {
            parts << source;
        }
    }
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    QStringList instances;
    for (const QString& source : marked) {
        QStringList partial{QString()};
        qsizetype done = 0;
        for (auto it = placeholder.globalMatch(source); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString literal = source.mid(done, match.capturedStart() - done);
            QStringList longer;
            for (const QString& start : partial) {
                for (const QString& part : parts) {
                    longer << start + literal + part;
                }
            }
            partial = longer;
            done = match.capturedEnd();
        }
        for (const QString& start : partial) {
            instances << start + source.mid(done);
        }
    }
    return instances;
}

Catalogue Sample(const char* messages) {
    return ParseCatalogue(QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><TS version=\"2.1\">"
                                     "<context><name>Page</name>") +
                          messages + "</context></TS>");
}

}  // namespace

TEST(TranslationCoverage, EveryMarkedTextIsTranslatedInEveryLanguage) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const Catalogue marked = CollectMarkedTexts(scratch);
    // A scan that found nothing would let every language pass.
    const Message* newWallet = nullptr;
    for (const auto& [key, message] : marked) {
        if (message.context == "InitUIWidget" && message.source == "NEW WALLET") {
            newWallet = &message;
        }
    }
    ASSERT_NE(newWallet, nullptr) << "lupdate found " << marked.size() << " texts";

    ASSERT_EQ(velkor::i18n::Languages.size(), 12u);
    for (const auto& [code, language] : velkor::i18n::Languages) {
        const QString file = QStringLiteral(VELKOR_SOURCE_DIR "/resources/i18n/quorvex_%1.ts").arg(code);
        const QStringList problems = Problems(marked, ParseCatalogue(ReadFile(file)));
        EXPECT_TRUE(problems.isEmpty())
            << code.toStdString() << ": " << problems.size()
            << " marked texts lack a translation (run the build target update_translations, then "
               "translate them; see resources/i18n/README.md):\n  "
            << problems.join("\n  ").toStdString();
    }
}

TEST(TranslationCoverage, UnfinishedEmptyMissingOrAlteredEntriesAreReported) {
    const Catalogue marked = Sample(
        "<message><source>Save</source><translation type=\"unfinished\"></translation></message>"
        "<message><source>Failed: %1</source><translation type=\"unfinished\"></translation></message>"
        "<message numerus=\"yes\"><source>%n words</source><translation type=\"unfinished\">"
        "<numerusform></numerusform></translation></message>");
    const struct {
        const char* name;
        const char* messages;
        int problems;
    } cases[] = {
        {"complete",
         "<message><source>Save</source><translation>Speichern</translation></message>"
         "<message><source>Failed: %1</source><translation>Fehler: %1</translation></message>"
         "<message numerus=\"yes\"><source>%n words</source><translation><numerusform>%n Wort</numerusform>"
         "<numerusform>%n Wörter</numerusform></translation></message>",
         0},
        {"unfinished, empty and missing",
         "<message><source>Save</source><translation type=\"unfinished\">Speichern</translation></message>"
         "<message><source>Failed: %1</source><translation> </translation></message>",
         3},
        {"vanished and a lost placeholder",
         "<message><source>Save</source><translation type=\"vanished\">Speichern</translation></message>"
         "<message><source>Failed: %1</source><translation>Fehler</translation></message>"
         "<message numerus=\"yes\"><source>%n words</source><translation><numerusform>%n Wort</numerusform>"
         "<numerusform></numerusform></translation></message>",
         3},
        {"another context",
         "</context><context><name>Other</name>"
         "<message><source>Save</source><translation>Speichern</translation></message>",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Problems(marked, Sample(c.messages)).size(), c.problems)
            << Problems(marked, Sample(c.messages)).join("\n").toStdString();
    }
}

TEST(TranslationCoverage, EveryTranslatedTextIsDrawnWithoutMissingGlyphs) {
    // The check itself: a character no font has is found.
    EXPECT_FALSE(MissingGlyphs(QStringLiteral("ok \U0010FFFD")).isEmpty());

    for (const auto& [code, language] : velkor::i18n::Languages) {
        SCOPED_TRACE(code.toStdString());
        // Installing the language sets the font fallbacks its script needs.
        ASSERT_TRUE(velkor::i18n::InstallTranslator(velkor::i18n::GetTranslator(), code));
        const QString file = QStringLiteral(VELKOR_SOURCE_DIR "/resources/i18n/quorvex_%1.ts").arg(code);
        const Catalogue catalogue = ParseCatalogue(ReadFile(file));
        ASSERT_FALSE(catalogue.empty());
        QString everything;
        for (const auto& [key, message] : catalogue) {
            everything += message.forms.join(QString());
        }
        EXPECT_EQ(MissingGlyphs(everything).toStdString(), "");
    }
}

// A placeholder is often a coin code, and a code takes "a" or "an" by how it sounds: a BTC address,
// an XMR, ETH or ORV address. An English text that sets "a" or "an" right before a placeholder
// reads wrong for some coin (and for numbers: "a %1-day wait" with 8); such a text is phrased so
// that no article depends on what is set in ("a valid %1 address").
TEST(TranslationCoverage, NoEnglishTextSetsAnArticleRightBeforeAPlaceholder) {
    static const QRegularExpression kArticleBeforePlaceholder(QStringLiteral("\\b[Aa]n? %(\\d+|n|L\\d+)"));
    const auto offending = [](const Catalogue& catalogue, bool translations) {
        QStringList found;
        for (const auto& [key, message] : catalogue) {
            for (const QString& text : translations ? message.forms : QStringList{message.source}) {
                if (kArticleBeforePlaceholder.match(text).hasMatch()) {
                    found << Describe(message) + (translations ? " -> \"" + text + "\"" : QString());
                }
            }
        }
        return found;
    };
    // The check itself: the forms that read wrong for some coin are found, the others are not.
    const Catalogue sample = Sample(
        "<message><source>This is not a %1 address.</source><translation>x</translation></message>"
        "<message><source>An %1 wallet</source><translation>x</translation></message>"
        "<message><source>Add a %n-day wait</source><translation>x</translation></message>"
        "<message><source>This is not a valid %1 address.</source><translation>x</translation></message>"
        "<message><source>Pay %1 to a %2 address? Data %3</source><translation>x</translation></message>");
    EXPECT_EQ(offending(sample, false).size(), 4) << offending(sample, false).join("\n").toStdString();

    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const Catalogue marked = CollectMarkedTexts(scratch);
    ASSERT_GT(marked.size(), 100u);
    const QStringList sources = offending(marked, false);
    EXPECT_TRUE(sources.isEmpty()) << sources.join("\n").toStdString();
    // The English catalogue may word a text anew; it must not bring the article back.
    const QStringList english = offending(
        ParseCatalogue(ReadFile(QStringLiteral(VELKOR_SOURCE_DIR "/resources/i18n/quorvex_en_US.ts"))), true);
    EXPECT_TRUE(english.isEmpty()) << english.join("\n").toStdString();
}

// What the swap views show of a swap record (its status, its road, its step log, all stored in
// English) and the history's word for a transaction outside any block: each language gives each
// text a finished translation of its own. A text of more than one word that reads as the English
// source is a copy, not a translation (one word, such as a side's name, may be the same word in a
// language).
TEST(TranslationCoverage, TheSwapAndTransactionStatusTextsAreTranslatedNotCopiedInEveryLanguage) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString history = QStringLiteral("velkor::models::TransactionsHistoryTableModel");
    Catalogue shown;
    for (const auto& [key, message] : CollectMarkedTexts(scratch)) {
        if (message.context == "SwapProgress" || message.context == "SwapLog" ||
            (message.context == history && message.source == "Not mined")) {
            shown[key] = message;
        }
    }
    // Marked where the views read them: statuses and road points, the parts and patterns of step
    // lines, the history's status.
    const std::pair<QString, QString> required[] = {
        {"SwapProgress", "Funding"},
        {"SwapProgress", "Finished"},
        {"SwapLog", "Maker"},
        {"SwapLog", "fund transaction"},
        {"SwapLog", "%1 %2 broadcast, txid: %3"},
        {"SwapLog", "Start swap"},
        {history, "Not mined"},
    };
    for (const auto& [context, source] : required) {
        EXPECT_EQ(shown.count(context + QChar(0x1f) + source + QChar(0x1f)), 1u)
            << context.toStdString() << ": " << source.toStdString();
    }

    for (const auto& [code, language] : velkor::i18n::Languages) {
        SCOPED_TRACE(code.toStdString());
        const QString file = QStringLiteral(VELKOR_SOURCE_DIR "/resources/i18n/quorvex_%1.ts").arg(code);
        const Catalogue catalogue = ParseCatalogue(ReadFile(file));
        const QStringList problems = Problems(shown, catalogue);
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n  ").toStdString();
        if (code == "en_US") {
            continue;
        }
        QStringList copies;
        for (const auto& [key, wanted] : shown) {
            const auto found = catalogue.find(key);
            if (found == catalogue.end() || !wanted.source.trimmed().contains(' ')) {
                continue;
            }
            if (found->second.forms.contains(wanted.source)) {
                copies << Describe(wanted);
            }
        }
        EXPECT_TRUE(copies.isEmpty()) << copies.join("\n  ").toStdString();
    }
}

// A status or road-point label the swap engine stores is shown through the swap views' table of
// them: each one the engine's code sets must be marked there, so that it is translated too.
TEST(TranslationCoverage, EveryStatusAndRoadLabelTheSwapEngineStoresIsMarkedForTheSwapViews) {
    // The check itself: the literals of the argument that carries the text, in every form a call
    // takes; calls without a text give none.
    const QString sample = QStringLiteral(
        "state.SetNextState(states::kA);\n"
        "creator.SetNextState(state, states::kB, std::string(\"Prepare, then \\\"go\\\"\"));\n"
        "return MoveWithStatus(state, next, token ? \"Deploying\" : \"Funding\");\n"
        "swap.SetSwapStatusText(\"Error\");\n"
        "MakeRoadPoint(State::Next, roadpoints::kRedeem, \"Redeeming\",\n"
        "              {finish, MakeRoadPoint(State::Next, \"x\", \"Finished\")});\n"
        "AppendSwapLog(swap, SwapLog::kFailure, \"Not a status\");\n");
    const QStringList expected = {"Error", "Prepare, then \\\"go\\\"", "Deploying", "Funding", "Redeeming",
                                  "Finished"};
    EXPECT_EQ(StoredProgressTexts(sample), expected);

    QStringList stored;
    QDirIterator files(QStringLiteral(VELKOR_SOURCE_DIR "/src/core"), {"*.cpp"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        stored << StoredProgressTexts(QString::fromUtf8(ReadFile(files.next())));
    }
    stored.removeDuplicates();
    // The engine sets its statuses and roads through these calls: finding none means they changed.
    ASSERT_TRUE(stored.contains("Funding") && stored.contains("Started")) << stored.join(", ").toStdString();

    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const Catalogue marked = CollectMarkedTexts(scratch);
    QStringList unmarked;
    for (const QString& text : stored) {
        if (marked.count(QStringLiteral("SwapProgress") + QChar(0x1f) + text + QChar(0x1f)) == 0) {
            unmarked << text;
        }
    }
    EXPECT_TRUE(unmarked.isEmpty()) << "not in the swap views' table of statuses and road labels "
                                       "(src/ui/models/SwapTexts.cpp): "
                                    << unmarked.join(", ").toStdString();
}

// A step-log line the swap engine writes is shown through the swap views' patterns: every literal
// part of every line the engine's code writes must stand in a line some pattern can show, so that
// the line is translated too.
TEST(TranslationCoverage, EveryStepLogLineTheSwapEngineWritesHasAPatternInTheSwapViews) {
    // The check itself: the literals of a line, wherever the engine keeps them.
    const QString sample = QStringLiteral(
        "AppendSwapLog(swap, SwapLog::kFailure, side + \" fund transaction failed, \\\"x\\\"\");\n"
        "swap.AddSwapLog(SwapLog(SwapLog::kStepReached,\n"
        "                        who + \" redeem transaction broadcast, txid: \" + txid,\n"
        "                        {{\"txid\", txid}}, now));\n"
        "return EndTrackInError(\"funding\");\n"
        "const XmrEthWatch watch{.what = \"redeem\", .failed_text = \" refund transaction failed\"};\n"
        "inline constexpr const char* kHeld = \"Funding is held\";\n"
        "AppendSwapLog(swap, SwapLog::kNotice, message);\n");
    const QStringList expected = {" fund transaction failed, \"x\"",
                                  " redeem transaction broadcast, txid: ", "funding",
                                  " refund transaction failed", "Funding is held"};
    EXPECT_EQ(StoredLogFragments(sample), expected);

    QStringList written;
    QDirIterator files(QStringLiteral(VELKOR_SOURCE_DIR "/src/core/statemachine"), {"*.cpp", "*.h"},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        written << StoredLogFragments(QString::fromUtf8(ReadFile(files.next())));
    }
    written.removeDuplicates();
    // The engine writes its lines through these calls: finding few means they changed.
    ASSERT_TRUE(written.contains("Start swap") && written.contains(" fund transaction verified"))
        << written.join(" | ").toStdString();

    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QStringList patterns;
    for (const auto& [key, message] : CollectMarkedTexts(scratch)) {
        if (message.context == "SwapLog") {
            patterns << message.source;
        }
    }
    const QStringList lines = PatternInstances(patterns);
    QStringList unknown;
    for (const QString& fragment : written) {
        const bool shown = std::any_of(lines.begin(), lines.end(),
                                       [&](const QString& line) { return line.contains(fragment); });
        if (!shown) {
            unknown << "\"" + fragment + "\"";
        }
    }
    EXPECT_TRUE(unknown.isEmpty()) << "no pattern of the swap views (src/ui/models/SwapTexts.cpp) shows: "
                                   << unknown.join(", ").toStdString();
}
