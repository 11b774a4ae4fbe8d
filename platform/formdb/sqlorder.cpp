// Keeping the stored order of rows: a plain single-table SELECT without an
// ORDER BY gets "ORDER BY rowid", because the form tables are read in the
// order their rows were written (the n-th column row is column n-1), and
// SQLite promises no order otherwise.
#include <cctype>
#include <string>
#include <vector>

#include "formdb/formdb.h"

namespace formdb {
namespace {

struct Token {
    enum Kind { kWord, kQuotedName, kLiteral, kPunct } kind;
    std::string upper;  // words in upper case, punctuation as is
    size_t end;         // offset just past the token
};

// Splits SQL into tokens, skipping blanks and comments. Returns false on an
// unterminated literal or comment (left for SQLite to report).
bool Tokenize(const std::string& s, std::vector<Token>& out) {
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) { ++i; continue; }
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t e = s.find("*/", i + 2);
            if (e == std::string::npos) return false;
            i = e + 2;
            continue;
        }
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            char close = c == '[' ? ']' : char(c);
            size_t j = i + 1;
            for (;;) {
                if (j >= n) return false;
                if (s[j] == close) {
                    if (close != ']' && j + 1 < n && s[j + 1] == close) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            out.push_back({c == '\'' ? Token::kLiteral : Token::kQuotedName, {}, j + 1});
            i = j + 1;
            continue;
        }
        if (std::isalnum(c) || c == '_' || c >= 0x80) {
            size_t j = i;
            std::string w;
            while (j < n) {
                unsigned char d = static_cast<unsigned char>(s[j]);
                if (!(std::isalnum(d) || d == '_' || d == '$' || d >= 0x80)) break;
                w += char(std::toupper(d));
                ++j;
            }
            out.push_back({Token::kWord, w, j});
            i = j;
            continue;
        }
        out.push_back({Token::kPunct, std::string(1, char(c)), i + 1});
        ++i;
    }
    return true;
}

bool IsName(const Token& t) {
    return t.kind == Token::kQuotedName || (t.kind == Token::kWord && !std::isdigit(
        static_cast<unsigned char>(t.upper[0])));
}

}  // namespace

std::string StorageOrderSql(const std::string& sql) {
    std::vector<Token> t;
    if (!Tokenize(sql, t)) return sql;
    while (!t.empty() && t.back().kind == Token::kPunct && t.back().upper == ";") t.pop_back();
    if (t.empty() || t[0].kind != Token::kWord || t[0].upper != "SELECT") return sql;

    static const char* const kNotSimple[] = {"SELECT", "ORDER", "GROUP", "LIMIT", "UNION",
        "INTERSECT", "EXCEPT", "JOIN", "WINDOW", "HAVING", "WITH", "VALUES", "INDEXED"};
    size_t from = 0;
    for (size_t i = 1; i < t.size(); ++i) {
        if (t[i].kind == Token::kPunct && t[i].upper == ";") return sql;  // several statements
        if (t[i].kind != Token::kWord) continue;
        for (const char* k : kNotSimple)
            if (t[i].upper == k) return sql;
        if (t[i].upper == "FROM") {
            if (from) return sql;
            from = i;
        }
    }
    if (!from || from + 1 >= t.size() || !IsName(t[from + 1])) return sql;
    size_t next = from + 2;
    if (next + 1 < t.size() && t[next].kind == Token::kPunct && t[next].upper == "." &&
        IsName(t[next + 1]))
        next += 2;  // schema.table
    if (next < t.size() && !(t[next].kind == Token::kWord && t[next].upper == "WHERE"))
        return sql;  // an alias, a second table or anything else we do not rewrite

    // Cut after the last token, so a trailing comment cannot swallow the clause.
    return sql.substr(0, t.back().end) + " ORDER BY rowid";
}

}  // namespace formdb
