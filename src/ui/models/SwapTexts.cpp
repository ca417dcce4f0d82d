/*
 * Turns the English texts stored with a swap into the user's language at the moment they are
 * shown. Statuses and copy item names are looked up whole in fixed lists. Step lines carry
 * variable parts, so each pattern is compiled once into a regular expression, a line is matched
 * against the patterns in order, and the captured parts are put into the translated pattern.
 * Parsing results are cached untranslated, while translation runs on every call, so a change of
 * language needs no clearing of the cache. A text that nothing recognises is shown as stored.
 */
#include "ui/models/SwapTexts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velkor::models {

namespace {

// Both contexts must equal the literals in the QT_TRANSLATE_NOOP entries, because a lookup goes by
// context and source text together. "Finished" and "UTC time checking" occur in both, so the
// context decides which translation is used.
constexpr char kProgressContext[] = "SwapProgress";
constexpr char kLogContext[] = "SwapLog";

// Statuses of a swap card and labels of its road points, as the swap engine stores them.
constexpr const char* kProgressTexts[] = {
    QT_TRANSLATE_NOOP("SwapProgress", "Initialization"),
    QT_TRANSLATE_NOOP("SwapProgress", "UTC time checking"),
    QT_TRANSLATE_NOOP("SwapProgress", "Balance checking"),
    QT_TRANSLATE_NOOP("SwapProgress", "Prepare transactions"),
    QT_TRANSLATE_NOOP("SwapProgress", "Started"),
    QT_TRANSLATE_NOOP("SwapProgress", "Deploying"),
    QT_TRANSLATE_NOOP("SwapProgress", "Funding"),
    QT_TRANSLATE_NOOP("SwapProgress", "Get asset"),
    QT_TRANSLATE_NOOP("SwapProgress", "Transfer ERC20"),
    QT_TRANSLATE_NOOP("SwapProgress", "Secret exchange"),
    QT_TRANSLATE_NOOP("SwapProgress", "Secrets exchange"),
    QT_TRANSLATE_NOOP("SwapProgress", "Set ready"),
    QT_TRANSLATE_NOOP("SwapProgress", "Ready setting"),
    QT_TRANSLATE_NOOP("SwapProgress", "Waiting for readiness"),
    QT_TRANSLATE_NOOP("SwapProgress", "Redeeming"),
    QT_TRANSLATE_NOOP("SwapProgress", "Refunding"),
    QT_TRANSLATE_NOOP("SwapProgress", "Canceling"),
    QT_TRANSLATE_NOOP("SwapProgress", "Punishing"),
    QT_TRANSLATE_NOOP("SwapProgress", "Finished"),
    QT_TRANSLATE_NOOP("SwapProgress", "Error"),
};

// The sides a line names, translated on their own.
constexpr const char* kSides[] = {
    QT_TRANSLATE_NOOP("SwapLog", "Maker"),
    QT_TRANSLATE_NOOP("SwapLog", "Taker"),
};

// The transactions a line names; each is set into the event lines below as a whole.
constexpr const char* kTransactions[] = {
    QT_TRANSLATE_NOOP("SwapLog", "fund transaction"),
    QT_TRANSLATE_NOOP("SwapLog", "fund create transaction"),
    QT_TRANSLATE_NOOP("SwapLog", "fund ERC20 transaction"),
    QT_TRANSLATE_NOOP("SwapLog", "fund get asset transaction"),
    QT_TRANSLATE_NOOP("SwapLog", "deploy transaction"),
    QT_TRANSLATE_NOOP("SwapLog", "set ready transaction"),
    QT_TRANSLATE_NOOP("SwapLog", "redeem transaction"),
    QT_TRANSLATE_NOOP("SwapLog", "refund transaction"),
    QT_TRANSLATE_NOOP("SwapLog", "cancel transaction"),
    QT_TRANSLATE_NOOP("SwapLog", "punish transaction"),
};

// The items a step carries for copying, by the names the swap engine gives them.
constexpr const char* kMetaDataKeys[] = {
    QT_TRANSLATE_NOOP("SwapLog", "contract address"),
    QT_TRANSLATE_NOOP("SwapLog", "contract swap id"),
};

// A line pattern: the English source with one letter per placeholder, in order, for what it
// stands for in the stored line:
//   w  a side and a coin code ("Maker BTC"), the side translated
//   s  a side alone, translated
//   x  one of the transactions above, translated
//   c  a coin code, h  a transaction id or swap id, n  a count: kept
//   t  the rest of the line, kept (a message from a node or the peer)
struct LinePattern {
    // Serves twice: as the lookup key for the translation and as the template for the regular
    // expression. Changing a word therefore needs an updated translation, and lines already stored
    // with the old word stop matching unless kEarlierWordings maps them. Placeholders have a
    // single digit and must appear in ascending order, since the captured groups are later read in
    // the order of the kinds.
    const char* source;
    // Needs one letter for each placeholder, because the letter is picked by the placeholder's
    // number without a bounds check. An empty string goes with a pattern that has no placeholder.
    const char* kinds;
};

// The more specific of two patterns that both match a line comes first.
constexpr LinePattern kLinePatterns[] = {
    {QT_TRANSLATE_NOOP("SwapLog", "Start swap"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Finished"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Swap created, id: %1"), "h"},
    {QT_TRANSLATE_NOOP("SwapLog", "Your are %1"), "s"},
    {QT_TRANSLATE_NOOP("SwapLog", "UTC time checking"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "UTC time checking successfully passed"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "UTC time checking failed. The time difference is too big."), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "UTC time checking timed out"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Invalid data"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Communication data set successfully"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Failed to setup communication data"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Failed to check balance: %1"), "t"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 has insufficient funds to complete the swap"), "s"},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "An error has occurred in the protocol, swap will continue in error mode"),
     ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Counterparty's %1 message refused: its data is not readable"), "h"},
    {QT_TRANSLATE_NOOP("SwapLog", "Counterparty's %1 message refused: %2"), "ht"},
    {QT_TRANSLATE_NOOP("SwapLog", "Counterparty's %1 message has no known status"), "h"},
    {QT_TRANSLATE_NOOP("SwapLog", "The swap setup timed out before anything was locked"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Swap ended before anything was locked: %1"), "t"},
    {QT_TRANSLATE_NOOP("SwapLog", "Locktime check failed"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Relative locktime check failed"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Secret hash check failed"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Identity check failed"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Invalid DLEQ proof"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Secret hash is used by another swap"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Swap refused before anything was locked, a fee is out of bounds: %1"),
     "t"},
    {QT_TRANSLATE_NOOP("SwapLog", "Invalid outputs of the fund transaction"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Invalid cancel transaction"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Invalid inputs of the cancel transaction"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Invalid outputs of the cancel transaction"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Invalid amount of the cancel transaction"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Invalid endorsement of the cancel transaction"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Invalid signature of the cancel transaction"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Invalid refund transaction"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Invalid inputs of the refund transaction"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Invalid amount of the refund transaction"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Failed to sign cancel transaction"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Failed to verify adaptor signature of the refund transaction"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Funds blocking time has expired"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Funding is named by another swap"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Locktime of funding expired"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Waiting for cancellation"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Secret exchange completed"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Failed to verify adaptor signature of the redeem transaction"), ""},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "The secret taken from the contract does not spend the shared Monero wallet"),
     ""},
    {QT_TRANSLATE_NOOP("SwapLog", "The fund transaction was never published"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "The swap failed before its fund transaction was sent"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "No funding transaction can be mined any more"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Funding transaction can no longer be mined, txid: %1"), "h"},
    {QT_TRANSLATE_NOOP("SwapLog", "Funding transaction mined after all, txid: %1"), "h"},
    {QT_TRANSLATE_NOOP("SwapLog", "Transaction mined after all, txid: %1"), "h"},
    {QT_TRANSLATE_NOOP("SwapLog", "Failed to send punish transaction (inputs missing or spent)"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Failed to send refund transaction (inputs missing or spent)"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Deploy transaction failed"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Fund create transaction failed"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Fund ERC20 transaction failed"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Fund get asset transaction failed"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Set ready transaction failed"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Fund transaction failed"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Redeem transaction failed"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Refund transaction failed"), ""},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "The blockchain was automatically scanned for the presence of a redeem "
                       "transaction."),
     ""},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "The blockchain was automatically scanned for the presence of a refund "
                       "transaction."),
     ""},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "Redeem transaction moved nothing: the contract still holds its value, txid: %1"),
     "h"},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "Redeem transaction moved nothing: the contract had already paid out, txid: %1"),
     "h"},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "Refund transaction moved nothing: the contract still holds its value, txid: %1"),
     "h"},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "Refund transaction moved nothing: the contract had already paid out, txid: %1"),
     "h"},
    {QT_TRANSLATE_NOOP("SwapLog", "The %1 was replaced with one paying a higher fee, txid: %2"), "xh"},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "The %1 waits unconfirmed: a child paying a higher fee was sent, txid: %2"),
     "xh"},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "Fee held at the cap of %1 sat, below the %2 sat the chain asks: the %3 may wait"),
     "nnx"},
    {QT_TRANSLATE_NOOP("SwapLog", "Nonce gap before the %1 at nonce %2 filled at nonce %3, txid: %4"),
     "xnnh"},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "This version cannot run the step \"%1\" of a Monero swap; nothing was locked"),
     "h"},
    {QT_TRANSLATE_NOOP("SwapLog", "Counterparty's lock is already spent: nothing was locked against it"), ""},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "The blockchain was automatically scanned for the presence of a set ready "
                       "transaction."),
     ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Error while funding"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Error while the secret exchange"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Error while redeeming"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "Error while refunding"), ""},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 funding completed"), "c"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 set ready completed"), "c"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 redeeming completed"), "c"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 refunding completed"), "c"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 canceling completed"), "c"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 punishing completed"), "c"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 funding error"), "c"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 set ready error"), "c"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 redeeming error"), "c"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 refunding error"), "c"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 redeem error"), "c"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 refund error"), "c"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 sent his secret"), "s"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 received secret"), "s"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 verified secret"), "s"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 not verified secret"), "s"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 extracted secrets successfully"), "s"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 extracted keys successfully"), "s"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 did not complete the refund on time"), "s"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 contract is already spent"), "w"},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "%1 contract is no longer on the chain: a reorganisation took its funding back, and no "
                       "redeem of it can be mined"),
     "w"},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "%1 lock is no longer on the chain: a reorganisation took it back and spent its inputs "
                       "elsewhere, and nothing of this swap can be redeemed, cancelled or refunded from it"),
     "w"},
    {QT_TRANSLATE_NOOP("SwapLog", "The block holding transaction %1 changed; its lock now counts from %2"), "hn"},
    {QT_TRANSLATE_NOOP("SwapLog", "Server %1 did not show transaction %2, which server %3 lists"), "hhh"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 fund transaction has another lock time than agreed"), "w"},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "%1 fund transaction can never be mined: its inputs are no longer on the chain"),
     "w"},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "%1 redeem transaction not sent: too little of the first lock is left for it to be "
                       "mined ahead of the cancel"),
     "w"},
    {QT_TRANSLATE_NOOP("SwapLog",
                       "%1 redeem transaction not mined before the first lock passed: canceling"),
     "w"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 redeem transaction mined ahead of the cancel, txid: %2"), "wh"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 redeem transaction not sent: %2"), "wt"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 deploy and fund transactions verified"), "w"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 deploy and fund transactions not verified"), "w"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 %2 dropped: its input was spent by another transaction"), "wx"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 %2 broadcast, txid: %3"), "wxh"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 %2 confirmed, confirmations count: %3"), "wxn"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 %2 verified"), "wx"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 %2 not verified"), "wx"},
    {QT_TRANSLATE_NOOP("SwapLog", "%1 %2 failed"), "wx"},
};

// Builds one capturing group from the texts, so a caller can count on exactly one captured part
// for it. Escaping comes before sorting, which does no harm: a text that begins another one stays
// the shorter of the two in escaped form.
QString Alternatives(const char* const* texts, size_t count) {
    QStringList escaped;
    for (size_t i = 0; i < count; ++i) {
        escaped << QRegularExpression::escape(QString::fromLatin1(texts[i]));
    }
    // The longest first, so that one alternative never takes the start of a longer one.
    std::stable_sort(escaped.begin(), escaped.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return "(" + escaped.join('|') + ")";
}

// Each kind yields one capturing group, except 'w', which yields two: the side and the coin code.
// LogLine walks the groups by the same rule, so a kind added or changed here must be handled there
// as well.
QString GroupFor(char kind) {
    switch (kind) {
        case 'w':
            // For "Maker BTC" the groups are "Maker" and "BTC". They are kept apart because only
            // the side is translated.
            return Alternatives(kSides, std::size(kSides)) + " (\\S+)";
        case 's':
            return Alternatives(kSides, std::size(kSides));
        case 'x':
            return Alternatives(kTransactions, std::size(kTransactions));
        case 'n':
            return QStringLiteral("(\\d+)");
        case 't':
            // Takes at least one character and, as the dot does not match a line break, a message
            // with a break in its middle leaves the line unmatched and shown as stored.
            return QStringLiteral("(.+)");
        default:
            // Serves 'c' and 'h': a run of characters without white space, whose form is not
            // checked any further.
            return QStringLiteral("(\\S+)");
    }
}

// Points into kLinePatterns, which lives as long as the program, so the pointer stays valid in the
// compiled list and in cached results.
struct CompiledPattern {
    const LinePattern* pattern;
    QRegularExpression expression;
};

// The stored form of each pattern: its literal parts as they are, its placeholders as groups.
const std::vector<CompiledPattern>& CompiledPatterns() {
    // Built on the first call and kept for the rest of the run, so the cost of assembling the
    // expressions is paid once. The list keeps the order of kLinePatterns, on which the choice
    // between two matching patterns depends.
    static const std::vector<CompiledPattern> compiled = [] {
        static const QRegularExpression placeholder(QStringLiteral("%(\\d)"));
        std::vector<CompiledPattern> out;
        // Taken by reference because its address is stored below; the address of a loop copy would
        // dangle after the iteration.
        for (const LinePattern& pattern : kLinePatterns) {
            const QString source = QString::fromLatin1(pattern.source);
            // With anchors at both ends a pattern must cover the whole line. Otherwise "UTC time
            // checking" would also match "UTC time checking successfully passed", which comes
            // later in the table.
            QString expression = QStringLiteral("^");
            qsizetype done = 0;
            for (auto it = placeholder.globalMatch(source); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                const int number = match.captured(1).toInt();
                // Adds the literal text since the previous placeholder. In "%1 %2 verified" the
                // first placeholder starts at 0, so nothing is added and done becomes 2; the
                // second starts at 3, so the single space between them is added and done becomes
                // 5.
                expression += QRegularExpression::escape(source.mid(done, match.capturedStart() - done));
                // Placeholder numbers start at 1 and the letters at 0: for "wxh", %3 takes
                // kinds[2], which is 'h'.
                expression += GroupFor(pattern.kinds[number - 1]);
                done = match.capturedEnd();
            }
            expression += QRegularExpression::escape(source.mid(done)) + "$";
            out.push_back({&pattern, QRegularExpression(expression)});
        }
        return out;
    }();
    return compiled;
}

// Which pattern a stored line matched and the stored parts of its placeholders, in the order of
// the groups; no pattern when none matched.
struct ParsedLine {
    // Null means that no pattern matched; the groups are then empty and the caller falls back to
    // the stored text.
    const LinePattern* pattern = nullptr;
    QStringList groups;
};

// Wordings of lines that records of earlier versions hold, and the wording a pattern now has.
constexpr std::pair<const char*, const char*> kEarlierWordings[] = {
    {" broadcasted, txid: ", " broadcast, txid: "},
};

// Returns the first match, so the order of the table decides. "Counterparty's %1 message refused:
// its data is not readable" has to stand before the form ending in "refused: %2", which would
// match the same line and leave its reason untranslated.
ParsedLine Parse(const QString& stored) {
    QString line = stored;
    for (const auto& [earlier, now] : kEarlierWordings) {
        // Works on a copy, so that "Taker LTC refund transaction broadcasted, txid: 9f" matches
        // the present pattern. When nothing matches, the caller shows the stored line with its
        // earlier wording untouched.
        line.replace(QLatin1String(earlier), QLatin1String(now));
    }
    for (const CompiledPattern& compiled : CompiledPatterns()) {
        const QRegularExpressionMatch match = compiled.expression.match(line);
        if (match.hasMatch()) {
            // Element 0 is the whole match and is dropped, which leaves the placeholder parts
            // starting at index 0.
            return {compiled.pattern, match.capturedTexts().mid(1)};
        }
    }
    return {};
}

// Lines are read again at every paint of the steps table: each stored line is parsed once. The
// views read them on the GUI thread only.
const ParsedLine& ParseCached(const std::string& stored) {
    static std::unordered_map<std::string, ParsedLine> cache;
    // The limit is checked before the lookup, because clearing would invalidate an entry already
    // found. For the same reason the returned reference holds only until the next call: adding
    // entries leaves it intact, but a clear does not.
    if (cache.size() > 4096) {
        cache.clear();
    }
    auto found = cache.find(stored);
    if (found == cache.end()) {
        // Lines without a match are stored too, so an unknown line does not run through the whole
        // pattern table at every paint.
        found = cache.emplace(stored, Parse(QString::fromStdString(stored))).first;
    }
    return found->second;
}

// `stored` translated when it is one of `known`, else as it is.
template <size_t N>
QString TranslateKnown(const char* context, const char* const (&known)[N], const std::string& stored) {
    // The comparison is exact, including case and spaces. A text that is listed but has no
    // translation loaded comes back as its English source, the same as an unlisted one.
    for (const char* text : known) {
        if (stored == text) {
            return QCoreApplication::translate(context, text);
        }
    }
    return QString::fromStdString(stored);
}

// Meant for parts captured from kSides or kTransactions, since those are the texts registered for
// translation in this context. The UTF-8 buffer is a temporary that lives until the call has
// returned.
QString TranslateLog(const QString& text) {
    return QCoreApplication::translate(kLogContext, text.toUtf8().constData());
}

}  // namespace

QString SwapTexts::Progress(const std::string& stored) {
    return TranslateKnown(kProgressContext, kProgressTexts, stored);
}

QString SwapTexts::MetaDataKey(const std::string& stored) {
    // Uses the context of the step lines, since that is where the key names are registered.
    return TranslateKnown(kLogContext, kMetaDataKeys, stored);
}

// Rebuilds the line from its parts. "Maker BTC fund transaction broadcast, txid: ab12" matches "%1
// %2 broadcast, txid: %3" with kinds "wxh". Its four groups, "Maker", "BTC", "fund transaction"
// and "ab12", become three arguments: the translated side with "BTC", the translated transaction
// name, and "ab12" unchanged.
QString SwapTexts::LogLine(const std::string& stored) {
    const ParsedLine& parsed = ParseCached(stored);
    if (parsed.pattern == nullptr) {
        return QString::fromStdString(stored);
    }
    QStringList args;
    // Counted apart from the kinds, because a 'w' uses up two groups and shifts those after it: in
    // "wxh" the transaction is group 2, not group 1.
    qsizetype group = 0;
    for (const char* kind = parsed.pattern->kinds; *kind != '\0'; ++kind) {
        switch (*kind) {
            case 'w':
                // Joined into one argument, as the pattern has a single placeholder for side and
                // coin. Reading with value() gives an empty string instead of failing if a group
                // is absent.
                args << TranslateLog(parsed.groups.value(group)) + " " + parsed.groups.value(group + 1);
                group += 2;
                break;
            case 's':
            case 'x':
                args << TranslateLog(parsed.groups.value(group++));
                break;
            default:
                args << parsed.groups.value(group++);
                break;
        }
    }
    // Translated before the arguments go in, because the lookup key is the pattern with its
    // placeholders. The arguments go by number, so a translation may put them in another order.
    const QString translated = QCoreApplication::translate(kLogContext, parsed.pattern->source);
    // All parts are set in one pass, so that a part holding "%1" (the peer's words) stays as it is.
    switch (args.size()) {
        case 0:
            return translated;
        case 1:
            return translated.arg(args[0]);
        case 2:
            return translated.arg(args[0], args[1]);
        case 3:
            return translated.arg(args[0], args[1], args[2]);
        default:
            // Takes exactly four arguments, the most that a pattern in the table has now ("xnnh").
            // A pattern with five placeholders needs a case of its own, or its last part would be
            // left out.
            return translated.arg(args[0], args[1], args[2], args[3]);
    }
}

}  // namespace velkor::models
