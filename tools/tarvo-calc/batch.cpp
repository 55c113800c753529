#include "tarvo-calc/batch.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "oil/value_text.h"
#include "tarvo-calc/batch_records.h"
#include "tarvo-calc/override_notes.h"
#include "tarvo-calc/quoted.h"

namespace {

constexpr std::size_t kReadSize = 1 << 16;
constexpr std::size_t kFlushSize = 1 << 16;
// Every entry and laboratory figure once, and room for the columns a batch keeps (sample,
// ship, date ...) and for unnamed ones (a spreadsheet writes a comma after the last name when
// a column right of the table holds anything).
constexpr std::size_t kMaxColumns = 64;

struct Fields {
    std::array<std::string_view, kMaxColumns + 1> text;
    // A quoted field with a doubled quote is read into here, a quote each; `text` then shows it.
    std::array<std::string, kMaxColumns + 1> unescaped;
    std::size_t count = 0;      // kMaxColumns + 1 means "more than any header can have"
    std::size_t malformed = 0;  // the number of the field that could not be split off
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

enum class SplitFault { None, UnterminatedQuote, TextAfterQuote };

// Splits one line at its commas; a field may be quoted ("..." with "" for a quote), which
// hides its commas. Only blanks may follow a closing quote: anything else makes the field
// malformed.
SplitFault Split(std::string_view line, char delimiter, Fields& fields) {
    fields.count = 0;
    fields.malformed = 0;
    std::size_t i = 0;
    for (std::size_t number = 1;; ++number) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::string_view field;
        if (i < line.size() && line[i] == '"') {
            const std::size_t begin = ++i;
            while (true) {
                if (i >= line.size()) {
                    fields.malformed = number;
                    return SplitFault::UnterminatedQuote;
                }
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            field = line.substr(begin, i - begin);
            if (field.find("\"\"") != std::string_view::npos && fields.count <= kMaxColumns) {
                std::string& own = fields.unescaped[fields.count];
                own.clear();
                for (std::size_t k = 0; k < field.size(); ++k) {
                    own += field[k];
                    if (field[k] == '"') ++k;  // the second of the pair
                }
                field = own;
            }
            ++i;
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            if (i < line.size() && line[i] != delimiter) {
                fields.malformed = number;
                return SplitFault::TextAfterQuote;
            }
        } else {
            const std::size_t begin = i;
            while (i < line.size() && line[i] != delimiter) ++i;
            field = Trim(line.substr(begin, i - begin));
        }
        if (fields.count <= kMaxColumns) fields.text[fields.count] = field;
        if (fields.count <= kMaxColumns) ++fields.count;
        if (i >= line.size()) return SplitFault::None;
        ++i;  // the delimiter
    }
}

// The header's delimiter: the first comma or semicolon outside quotes; a semicolon is what
// spreadsheets write where the comma is the decimal sign.
char DelimiterOf(std::string_view header) {
    bool quoted = false;
    for (char c : header) {
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == ',' || c == ';')) return c;
    }
    return ',';
}

// A column's name as the options spell it: SQL and Python write '_' for '-'.
std::string HyphenSpelling(std::string_view name) {
    std::string hyphens(name);
    for (char& c : hyphens) c = c == '_' ? '-' : c;
    return hyphens;
}

constexpr std::size_t kNoLabItem = kLabItems;  // in a column of labs_: no laboratory figure

// The message for a line that Split refused.
std::string SplitMessage(SplitFault fault, const Fields& fields) {
    const std::string field = "field " + std::to_string(fields.malformed);
    return fault == SplitFault::UnterminatedQuote ? field + ": unterminated quote"
                                                  : field + ": text after the closing quote";
}

bool IsBlank(std::string_view line) {
    return Trim(line).empty();
}

// A number of a field: with a semicolon delimiter the decimal sign may be a comma.
bool ReadField(std::string_view text, char delimiter, Real& value) {
    if (delimiter != ';' || text.find(',') == std::string_view::npos) {
        return ReadValueText(text, value);
    }
    std::string point(text);
    for (char& c : point) c = c == ',' ? '.' : c;
    return ReadValueText(point, value);
}

class Runner {
  public:
    Runner(std::string_view name, const BatchOptions& options, const BatchIo& io)
        : name_(name), options_(options), io_(io) {
        out_.reserve(kFlushSize + 1024);
        entries_.reserve(kLastInputRow + options.every.size());
    }

    BatchSummary Run() {
        std::vector<char> buffer(kReadSize + kMaxLineLength);
        std::size_t filled = 0;
        bool skipping = false;  // inside a line too long to keep
        bool atEnd = false;
        while (!atEnd && !Stopped()) {
            // A feed that has nothing more yet gets every record so far before the wait.
            if (io_.readWaits && io_.readWaits()) Flush(true);
            if (Stopped()) break;
            const std::ptrdiff_t got = io_.read(buffer.data() + filled, buffer.size() - filled);
            if (got < 0) {
                summary_.readFailed = true;
                break;
            }
            if (got == 0) atEnd = true;
            filled += static_cast<std::size_t>(got);
            std::size_t start = 0;
            while (!Stopped()) {
                const void* found = std::memchr(buffer.data() + start, '\n', filled - start);
                if (found == nullptr) break;
                const std::size_t end = static_cast<const char*>(found) - buffer.data();
                ++lineNumber_;
                if (skipping) {
                    skipping = false;
                } else {
                    Line(std::string_view(buffer.data() + start, end - start));
                }
                start = end + 1;
            }
            if (atEnd && start < filled && !skipping && !Stopped()) {
                // A last line without its line break: the file may simply end so, or its
                // writer may have been stopped mid-line. Computed as it stands, and said.
                ++lineNumber_;
                Line(std::string_view(buffer.data() + start, filled - start));
                if (!Stopped()) Error(Where() + "the input ended inside this line");
                start = filled;
            }
            if (Stopped()) break;  // the lines left unread stay unread
            std::memmove(buffer.data(), buffer.data() + start, filled - start);
            filled -= start;
            // The bytes left hold no line break; a CR at their end may be half of one.
            const bool halfBreak = filled > 0 && buffer[filled - 1] == '\r';
            if (filled - (halfBreak ? 1 : 0) > kMaxLineLength) {
                // No line break within reach: refuse the line and drop it up to its end.
                if (!skipping) {
                    // Counted when its line break turns up.
                    ++lineNumber_;
                    TooLong();
                    --lineNumber_;
                }
                skipping = true;
                filled = 0;
            }
            Flush(false);
        }
        if (!headerSeen_ && !Stopped()) {
            Error(std::string(name_) + ": no header line");
            summary_.broken = true;
        }
        if (writer_ && !summary_.broken && !summary_.writeFailed) writer_->Footer(out_);
        Flush(true);
        return summary_;
    }

  private:
    bool Stopped() const { return summary_.broken || summary_.readFailed || summary_.writeFailed; }

    // One line without its line break (LF or CRLF).
    void Line(std::string_view line) {
        keptCount_ = 0;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxLineLength) {
            TooLong();
            return;
        }
        if (lineNumber_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        if (IsBlank(line)) return;
        if (!headerSeen_) {
            Header(line);
            return;
        }
        Fields fields;
        if (const SplitFault fault = Split(line, delimiter_, fields); fault != SplitFault::None) {
            Fail(SplitMessage(fault, fields));
            return;
        }
        // The kept fields go with the record whatever becomes of the oil.
        keptCount_ = 0;
        for (std::size_t c = 0; c < columns_ && c < kMaxColumns; ++c) {
            if (kept_[c]) keptFields_[keptCount_++] = c < fields.count ? fields.text[c] : "";
        }
        // Unnamed columns at the end may be left out of a line.
        if (fields.count < namedColumns_ || fields.count > columns_) {
            Fail(std::to_string(fields.count > kMaxColumns ? kMaxColumns + 1 : fields.count) +
                 (fields.count > kMaxColumns ? " or more" : "") + " fields where the header has " +
                 std::to_string(columns_));
            return;
        }
        entries_.clear();
        LabFigures lab;
        for (std::size_t c = 0; c < fields.count; ++c) {
            if (fields.text[c].empty() || kept_[c]) continue;  // no entry on this row
            if (labs_[c] != kNoLabItem) {
                // A figure of the laboratory's report, on no sheet row.
                const auto item = static_cast<LabItem>(labs_[c]);
                Real value;
                if (!ReadField(fields.text[c], delimiter_, value)) {
                    Fail(std::string(InfoOf(item).id) + ": malformed number " +
                         Quoted(fields.text[c]));
                    return;
                }
                lab[item] = value;
                continue;
            }
            if (rows_[c] == 0) {
                Fail("field " + std::to_string(c + 1) + " " + Quoted(fields.text[c]) +
                     " lies under no column name");
                return;
            }
            Real value;
            if (!ReadField(fields.text[c], delimiter_, value)) {
                Fail(std::string(NameOfRow(rows_[c])) + ": malformed number " +
                     Quoted(fields.text[c]));
                return;
            }
            entries_.push_back(Entry{rows_[c], value});
        }
        // The values given for every line come after the line's own.
        entries_.insert(entries_.end(), options_.every.begin(), options_.every.end());
        for (std::size_t i = 0; i < kLabItems; ++i) {
            if (options_.everyLab.figures[i]) lab.figures[i] = options_.everyLab.figures[i];
        }
        lab.season = options_.everyLab.season;
        Oil oil = kDefault;
        std::size_t failed = 0;
        const RangeAlert alert = EnterAll(oil, entries_, failed);
        if (alert != RangeAlert::None) {
            Fail(MessageOf(alert));
            return;
        }
        ++summary_.oils;
        writer_->Record(out_, lineNumber_, Kept(), oil, lab);
        Flush(false);
    }

    void Header(std::string_view line) {
        headerSeen_ = true;
        delimiter_ = DelimiterOf(line);
        Fields fields;
        if (const SplitFault fault = Split(line, delimiter_, fields); fault != SplitFault::None) {
            Broken(fault == SplitFault::UnterminatedQuote
                       ? "unterminated quote in the header"
                       : "text after a closing quote in the header");
            return;
        }
        if (fields.count > kMaxColumns) {
            Broken("more than " + std::to_string(kMaxColumns) + " columns in the header");
            return;
        }
        BatchLayout layout;
        layout.delimiter = delimiter_;
        layout.grade = options_.grade;
        std::string keptNames;
        labs_.fill(kNoLabItem);
        for (std::size_t c = 0; c < fields.count; ++c) {
            // A column without a name holds no entries (spreadsheets write such columns).
            if (fields.text[c].empty()) {
                rows_[c] = 0;
                continue;
            }
            const std::string name = HyphenSpelling(fields.text[c]);
            const int row = RowOfInput(name);
            if (const std::optional<LabItem> item = LabItemOfId(name); row == 0 && item) {
                const auto id = static_cast<std::size_t>(*item);
                for (std::size_t d = 0; d < c; ++d) {
                    if (labs_[d] == id) {
                        Broken("column " + Quoted(fields.text[c]) + " given twice");
                        return;
                    }
                }
                labs_[c] = id;
                layout.lab.push_back(*item);
                namedColumns_ = c + 1;
                continue;
            }
            if (row == 0) {
                // Any other column is the line's own: written through as it stands. Its name
                // keys the JSON record's "kept", so it must name one column.
                if (std::find(layout.kept.begin(), layout.kept.end(), fields.text[c]) !=
                    layout.kept.end()) {
                    Broken("column " + Quoted(fields.text[c]) + " given twice");
                    return;
                }
                kept_[c] = true;
                if (namedColumns_ == 0) ++layout.keptBefore;
                layout.kept.emplace_back(fields.text[c]);
                keptNames += (keptNames.empty() ? "" : ", ") + Quoted(fields.text[c]);
                continue;
            }
            for (std::size_t d = 0; d < c; ++d) {
                if (rows_[d] == row) {
                    Broken("column " + Quoted(fields.text[c]) + " given twice");
                    return;
                }
            }
            rows_[c] = row;
            namedColumns_ = c + 1;
        }
        if (namedColumns_ == 0) {
            Broken(layout.kept.empty()
                       ? "no column name in the header"
                       : "no entry column in the header, only " + keptNames +
                             " (the entries: density, v40, v50, v80, ash, water, sulphur, "
                             "op-temperature, op-viscosity)");
            return;
        }
        columns_ = fields.count;
        // Named once, so that a misspelt entry shows.
        if (!layout.kept.empty()) Error(Where() + "kept as they stand: " + keptNames);
        NoteOverriddenColumns(fields);
        writer_.emplace(options_.format, std::move(layout));
        for (const std::string& name : writer_->Renamed()) {
            Error(Where() + "the kept column " + Quoted(name) + " is written as " +
                  Quoted(name + std::string(kKeptSuffix)) + ", apart from the record's own");
        }
        writer_->Header(out_);
    }

    // An option for every line that replaces a column's entry on each line, said once.
    void NoteOverriddenColumns(const Fields& fields) {
        std::array<bool, kLastInputRow + 1> noted{};
        for (const Entry& e : options_.every) {
            if (noted[e.row]) continue;
            noted[e.row] = true;
            for (std::size_t c = 0; c < fields.count; ++c) {
                if (rows_[c] == 0 || kept_[c] || !Overrides(e.row, rows_[c])) continue;
                Error(Where() + "--" + std::string(NameOfRow(e.row)) +
                      ", given for every line, overrides the column " + Quoted(fields.text[c]) +
                      ": the sheet keeps the last");
            }
        }
        for (std::size_t c = 0; c < fields.count; ++c) {
            if (labs_[c] == kNoLabItem || !options_.everyLab.figures[labs_[c]]) continue;
            Error(Where() + "--" + std::string(kLabItemInfo[labs_[c]].id) +
                  ", given for every line, overrides the column " + Quoted(fields.text[c]));
        }
    }

    // A header that cannot be read leaves nothing to compute; a data line is skipped.
    void TooLong() {
        if (headerSeen_) {
            Fail("line too long");
        } else {
            Broken("header line too long");
        }
    }

    void Fail(std::string_view message) {
        ++summary_.failed;
        Error(Where() + std::string(message));
        if (writer_) writer_->Failure(out_, lineNumber_, Kept(), message);
    }

    void Broken(std::string_view message) {
        summary_.broken = true;
        Error(Where() + std::string(message));
    }

    std::string Where() const {
        return std::string(name_) + ":" + std::to_string(lineNumber_) + ": ";
    }

    void Error(std::string_view message) {
        // Records written so far go out first, so the two streams interleave sensibly.
        Flush(true);
        io_.error(message);
    }

    void Flush(bool always) {
        if (out_.empty() || summary_.writeFailed || (!always && out_.size() < kFlushSize)) {
            return;
        }
        if (!io_.write(out_)) summary_.writeFailed = true;
        out_.clear();
    }

    std::span<const std::string_view> Kept() const {
        return std::span(keptFields_.data(), keptCount_);
    }

    const Oil kDefault = DefaultOil();
    std::string_view name_;
    const BatchOptions& options_;
    std::optional<RecordWriter> writer_;  // made by the header
    const BatchIo& io_;
    std::string out_;
    BatchSummary summary_;
    long lineNumber_ = 0;
    bool headerSeen_ = false;
    std::array<int, kMaxColumns> rows_{};
    std::array<std::size_t, kMaxColumns> labs_{};  // a laboratory's figure: its LabItem
    std::array<bool, kMaxColumns> kept_{};
    std::array<std::string_view, kMaxColumns> keptFields_{};  // the current line's
    std::size_t keptCount_ = 0;
    std::vector<Entry> entries_;  // the current line's, then the options' for every line
    char delimiter_ = ',';
    std::size_t columns_ = 0;       // fields in the header
    std::size_t namedColumns_ = 0;  // up to the last named one: a line holds at least these
};

}  // namespace

BatchSummary RunBatch(std::string_view inputName, const BatchOptions& options, const BatchIo& io) {
    return Runner(inputName, options, io).Run();
}

BatchSummary RunBatch(std::string_view inputName, Format format, const BatchIo& io) {
    BatchOptions options;
    options.format = format;
    return RunBatch(inputName, options, io);
}
