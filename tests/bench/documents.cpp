/*
 * Generates benchmark text files that come out identical on every run. A Writer with a fixed seed
 * draws words from a kind's list, favouring the front of the list, and joins them into sentences
 * and lines of varying width. WriteDocument asks the Writer for lines until the requested byte
 * count is reached. For each line it decides whether this should be one of the kind's long lines,
 * and it writes output in chunks of about 1 MiB. The facts it fills count bytes and lines as they
 * are generated, including each newline.
 */
#include "bench/documents.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "text_columns.h"

namespace {

// A long line stops taking words once it holds at least this many bytes, so it ends up to one word
// past this count.
constexpr int LongLineBytes = 40000;
constexpr int64_t FlushBytes = 1 << 20;

// Splits only on whitespace, so tokens such as "(see" or "e.g." stay whole and each becomes one
// entry.
std::vector<std::string> Words(const char* text) {
  std::istringstream in(text);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Order matters: Pick favours low indices, so words early in this list appear far more often than
// those at the end.
const std::vector<std::string> EnglishWords = Words(
    "the of and to a in is it that was for on are with as his they be at one have this from or had "
    "by word but what some we can out other were all there when up use your how said an each she "
    "which do their time if will way about many then them write would like so these her long make "
    "thing see him two has look more day could go come did number sound no most people my over "
    "know water than call first who may down side been now find any new work part take get place "
    "made live where after back little only round man year came show every good me give our under "
    "name very through just form sentence great think say help low line differ turn cause much "
    "mean before move right boy old too same tell does set three want air well also play small end "
    "put home read hand port large spell add even land here must big high such follow act why ask "
    "men change went light kind off need house picture try again animal point mother world near "
    "build self earth father head stand own page should country found answer school grow study "
    "still learn plant cover food sun four between state keep eye never last let thought city tree "
    "cross farm hard start might story saw far sea draw left late run while press close night real "
    "life few north open seem together next white children begin got walk example paper group "
    "always music those both mark often letter until mile river car feet care second book carry "
    "took science eat room friend began idea fish mountain stop once base hear horse cut sure "
    "watch colour face wood main enough plain girl usual young ready above ever red list though "
    "feel talk bird soon body dog family direct leave song measure door product black short "
    "numeral class wind question happen complete ship area half rock order fire south problem "
    "piece told knew pass since top whole king space heard best hour better true during hundred "
    "five remember step early hold west ground interest reach fast sing listen table travel less "
    "morning simple several toward against pattern slow centre love person money serve appear road "
    "map rain rule pull cold notice voice power town fine certain fall lead dark machine note wait "
    "plan figure star box field rest correct able pound done beauty drive stood contain front "
    "teach week final gave green quick develop ocean warm free minute strong special mind behind "
    "clear tail produce fact street inch nothing course stay wheel full force blue object decide "
    "surface deep moon island foot system busy test record boat common gold possible plane dry "
    "wonder laugh thousand ago check game shape 1987 42 3.5 (see below) e.g. café naïve Zürich "
    "façade déjà résumé");

const std::vector<std::string> WorldWords = Words(
    "и в не на я что το και の に は der die und │ — Москва улица город книга время человек слово "
    "дорога ελληνικά σοφία θάλασσα ήλιος λόγος άνθρωπος 東京 地図 駅 電車 日本語 Zürich straße über größe "
    "Ärger café naïve déjà garçon señor año €12 «ja» ┌──┐ └──┘ ├─┤ №7");

// Fields are the name, the word list, the mean columns of a non-blank line and the count of long
// lines; only the second kind has long lines.
const std::vector<DocumentKind> Kinds = {
    {"prose", &EnglishWords, 62, 0},
    {"prose with long lines", &EnglishWords, 62, 3},
    {"UTF-8 text", &WorldWords, 30, 0},
};

// Draws words with the common ones far more often, as text has them.
struct Writer {
  // Fixed seed: a Writer for the same kind yields the same sequence, so a document written twice
  // has the same bytes.
  std::mt19937_64 random{16};
  const DocumentKind& kind;
  // Indexed like kind.words; Line fits words to a width by these values rather than by byte
  // length.
  std::vector<int> columns;  // of each word
  // Words still to come in the current sentence; 0 means the next word opens a new one.
  int sentenceLeft = 0;

  explicit Writer(const DocumentKind& k) : kind(k) {
    for (const auto& w : *kind.words) columns.push_back(TextColumns(w));
  }
  double Uniform() { return std::uniform_real_distribution<double>(0, 1)(random); }
  // Squaring a uniform u in [0, 1) skews the index toward 0: half of all draws fall in the first
  // quarter of the list. With 100 words, u = 0.7 gives 0.49 * 100 = index 49.
  size_t Pick() {
    double u = Uniform();
    return size_t(u * u * double(columns.size()));
  }
  // The next word with its sentence's capital, comma or full stop.
  std::string Word(size_t w) {
    std::string word = (*kind.words)[w];
    if (sentenceLeft == 0) {
      // A new sentence is given 6 to 20 words, since u < 1 keeps int(u * 15) at most 14.
      sentenceLeft = 6 + int(Uniform() * 15);
      // Only the first byte is changed, so words beginning with a digit, a parenthesis or a
      // multibyte character keep their form.
      if (std::islower(static_cast<unsigned char>(word[0]))) word[0] = char(std::toupper(word[0]));
    }
    // The word that ends the sentence takes a full stop; any other word gets a comma about 8% of
    // the time.
    if (--sentenceLeft == 0)
      word += ".";
    else if (Uniform() < 0.08)
      word += ",";
    return word;
  }
  // A line filled with words up to a width drawn around the mean; a long
  // line up to a byte count instead.
  std::string Line(bool longLine) {
    // About one non-long line in ten comes back empty, which becomes a blank line between
    // paragraphs.
    if (!longLine && Uniform() < 0.1) return "";
    // The target spans 0.3 to 1.7 times the mean, so it averages the mean; with meanColumns 62 it
    // ranges from 18 to 105.
    int width = int(double(kind.meanColumns) * (0.3 + 1.4 * Uniform()));
    std::string line;
    int used = 0;
    for (;;) {
      size_t w = Pick();
      // Columns the line would reach with this word and its separating space. Punctuation that
      // Word adds is not counted, so a line can exceed its width by a character.
      int needed = used + (used ? 1 : 0) + columns[w];
      bool full = longLine ? line.size() >= LongLineBytes : needed > width;
      // The check comes before any word is added, so a returned line holds at least one word, even
      // one wider than the target. A word drawn but refused here is dropped, and the sentence
      // count is not advanced.
      if (full && used) return line;
      if (used) line += ' ';
      line += Word(w);
      used = needed;
    }
  }
};

}  // namespace

const std::vector<DocumentKind>& DocumentKinds() { return Kinds; }

const DocumentKind& HugeDocumentKind() {
  // Like the first prose kind, but with a smaller mean width and no long lines.
  static const DocumentKind huge{"prose", &EnglishWords, 58, 0};
  return huge;
}

bool WriteDocument(const std::string& path, const DocumentKind& kind, int64_t bytes, DocumentFacts& facts) {
  // Truncates any existing file. If opening fails, out is false, so the loop below does nothing
  // and the function returns false.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  Writer writer(kind);
  // Reset so that the counts cover only this document.
  facts = {};
  std::string pending;
  int longDone = 0;
  while (facts.bytes < bytes && out) {
    // The first long line shows on the second page; the others at equal steps.
    bool longLine =
        longDone < kind.longLines && (longDone ? facts.bytes >= bytes * longDone / kind.longLines : facts.lines == 30);
    if (longLine) ++longDone;
    std::string line = writer.Line(longLine) + "\n";
    pending += line;
    // Counted as generated rather than as written; the loop condition stops generating once out
    // reports a failure.
    facts.bytes += int64_t(line.size());
    ++facts.lines;
    // Writing in chunks of about 1 MiB keeps a large document from being held in memory as one
    // string.
    if (int64_t(pending.size()) >= FlushBytes) {
      out.write(pending.data(), std::streamsize(pending.size()));
      pending.clear();
    }
  }
  // Writes what is left. Closing before the check lets an error that appears at close show in the
  // result.
  out.write(pending.data(), std::streamsize(pending.size()));
  out.close();
  return bool(out);
}
