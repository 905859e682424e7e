/*
 * Turns expression text into a value in three stages: a lexer makes tokens, a recursive-descent
 * parser builds a tree of nodes, and a recursive walk computes the result from the tree and the
 * caller's variables. Failures travel back as Result errors through every stage, and the first one
 * ends the work. Syntax is settled while parsing, whereas names, operand kinds and argument counts
 * are checked only during evaluation. The finished tree is never modified, so copies of an
 * expression and the process-wide text cache can share it. Tree height is limited during parsing,
 * which the later recursive steps rely on.
 */
#include "core/expr/expression.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "core/number_text.h"

namespace tavrix::core::expr {

enum class Op {
  kAdd, kSub, kMul, kDiv, kMod, kPow,
  kEq, kNe, kLt, kLe, kGt, kGe,
  kAnd, kOr, kNot, kNeg, kPlus,
};

// One tree element that owns its operands. The kind decides which fields count: literal for
// constants, name for variables and calls, op for unary and binary nodes. The other fields keep
// their defaults and must not be read as meaningful.
class Node {
 public:
  enum class Kind { kLiteral, kVariable, kUnary, kBinary, kCall, kTuple };
  Kind kind;
  // Kept up to date by the parser as children are attached, so the depth limit can be tested
  // without walking the tree again. A literal or variable has height 1, and 1+2 has height 2.
  int height = 1;  // levels of the tree below and including this node
  Value literal;
  std::string name;
  Op op = Op::kAdd;
  // Operands in source order: one for unary, two for binary, and zero or more for calls and
  // tuples. Evaluation indexes them without checking the count, so the parser must attach the
  // right number.
  std::vector<std::unique_ptr<Node>> children;
};

namespace {

using NodePtr = std::unique_ptr<Node>;

// Parsing, evaluating and freeing recurse along the tree: a text nested deeper than this (it
// comes from the tag table) is refused instead of running the thread out of stack.
constexpr int kMaxDepth = 256;
const char* const kTooDeepText = "expression is nested too deeply";

// An empty list gives 1, the height of a leaf. The children's own heights must already be final.
int height_of(const std::vector<NodePtr>& children) {
  int h = 0;
  for (const auto& c : children) h = std::max(h, c->height);
  return h + 1;
}

std::string kind_name(const Value& v) {
  if (v.is_int()) return "integer";
  if (v.is_float()) return "float";
  if (v.is_bool()) return "boolean";
  if (v.is_string()) return "string";
  if (v.is_tuple()) return "tuple";
  return "empty value";
}

const char* op_text(Op op) {
  switch (op) {
    case Op::kAdd: return "+";
    case Op::kSub: return "-";
    case Op::kMul: return "*";
    case Op::kDiv: return "/";
    case Op::kMod: return "%";
    case Op::kPow: return "^";
    case Op::kEq: return "==";
    case Op::kNe: return "!=";
    case Op::kLt: return "<";
    case Op::kLe: return "<=";
    case Op::kGt: return ">";
    case Op::kGe: return ">=";
    case Op::kAnd: return "&&";
    case Op::kOr: return "||";
    case Op::kNot: return "!";
    case Op::kNeg: return "-";
    case Op::kPlus: return "+";
  }
  return "?";
}

// ---------------------------------------------------------------- tokens

enum class Tok { kEnd, kInt, kFloat, kString, kIdent, kSymbol };

// For strings, text holds the content without quotes and with escapes resolved; for numbers it
// holds the literal as written, which error messages quote. Only the value field that matches the
// kind is filled.
struct Token {
  Tok kind = Tok::kEnd;
  std::string text;
  std::size_t pos = 0;  // 0-based offset in the expression text
  std::int64_t int_value = 0;
  double float_value = 0;
};

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  // Produces the whole token list before parsing starts and closes it with one kEnd token. The
  // parser depends on that last token: it can look at its current position without a bounds check,
  // because it never advances past kEnd.
  Result<std::vector<Token>> run() {
    std::vector<Token> out;
    while (true) {
      while (i_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[i_]))) ++i_;
      Token t;
      t.pos = i_;
      if (i_ >= text_.size()) {
        out.push_back(t);
        return out;
      }
      char c = text_[i_];
      // A dot starts a number only when a digit follows, so .5 is a float while a lone dot is
      // refused as an unexpected character.
      if (std::isdigit(static_cast<unsigned char>(c)) ||
          (c == '.' && i_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i_ + 1])))) {
        auto r = number(t);
        if (!r) return Error{r.error()};
      } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        std::size_t start = i_;
        while (i_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[i_])) || text_[i_] == '_')) ++i_;
        t.kind = Tok::kIdent;
        t.text = std::string(text_.substr(start, i_ - start));
      } else if (c == '"') {
        auto r = string(t);
        if (!r) return Error{r.error()};
      } else {
        static const char* const kTwo[] = {"==", "!=", "<=", ">=", "&&", "||"};
        t.kind = Tok::kSymbol;
        bool two = false;
        // Two-character symbols are tried before single ones; otherwise <= would split into < and
        // a stray =. A single =, & or | appears in neither set and is therefore an error.
        for (const char* s : kTwo) {
          if (text_.substr(i_, 2) == s) {
            t.text = s;
            i_ += 2;
            two = true;
            break;
          }
        }
        if (!two) {
          if (std::string_view("+-*/%^()<>!,").find(c) == std::string_view::npos) {
            return make_error("unexpected character '" + std::string(1, c) + "' at position " +
                              std::to_string(i_ + 1));
          }
          t.text = std::string(1, c);
          ++i_;
        }
      }
      out.push_back(std::move(t));
    }
  }

 private:
  // Reads an unsigned literal; a sign is a separate token that the parser handles. A dot or a
  // complete exponent makes it a float, so 1. and 1e3 are floats while 10 is an integer.
  Status number(Token& t) {
    std::size_t start = i_;
    bool is_float = false;
    while (i_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i_]))) ++i_;
    if (i_ < text_.size() && text_[i_] == '.') {
      is_float = true;
      ++i_;
      while (i_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i_]))) ++i_;
    }
    if (i_ < text_.size() && (text_[i_] == 'e' || text_[i_] == 'E')) {
      // Looks ahead with j and commits only if a digit follows the optional sign. In 2e the number
      // ends at 2 and e becomes an identifier, which the parser then refuses as an unexpected
      // token.
      std::size_t j = i_ + 1;
      if (j < text_.size() && (text_[j] == '+' || text_[j] == '-')) ++j;
      if (j < text_.size() && std::isdigit(static_cast<unsigned char>(text_[j]))) {
        is_float = true;
        i_ = j;
        while (i_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i_]))) ++i_;
      }
    }
    std::string lit(text_.substr(start, i_ - start));
    t.text = lit;
    if (is_float) {
      t.kind = Tok::kFloat;
      // Not strtod: a desktop locale with a decimal comma would read "1.5" as 1.
      t.float_value = core::parse_f64(lit).value_or(0.0);
      return {};
    }
    t.kind = Tok::kInt;
    std::int64_t v = 0;
    for (char d : lit) {
      // Tests before multiplying, since signed overflow is undefined. 9223372036854775807 passes;
      // with a final 8 the limit for v is 922337203685477579, below the 922337203685477580 already
      // read, so the literal is refused. The sign is not part of the literal, so the smallest
      // 64-bit integer cannot be written directly either.
      if (v > (std::numeric_limits<std::int64_t>::max() - (d - '0')) / 10) {
        return make_error("integer literal " + lit + " is too large");
      }
      v = v * 10 + (d - '0');
    }
    t.int_value = v;
    return {};
  }

  Status string(Token& t) {
    std::size_t start = i_++;
    std::string s;
    while (i_ < text_.size() && text_[i_] != '"') {
      // A backslash is dropped and the next character is taken as it is, so an escaped quote does
      // not end the string and \n yields the letter n, not a line break.
      if (text_[i_] == '\\' && i_ + 1 < text_.size()) ++i_;
      s.push_back(text_[i_++]);
    }
    if (i_ >= text_.size()) return make_error("unterminated string at position " + std::to_string(start + 1));
    ++i_;
    t.kind = Tok::kString;
    t.text = std::move(s);
    return {};
  }

  std::string_view text_;
  std::size_t i_ = 0;
};

// ---------------------------------------------------------------- parser

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : toks_(std::move(tokens)) {}

  // Entry point of the grammar. Commas are handled here and in argument lists only, so (1, 2) is a
  // syntax error while 1, 2 is a tuple. A trailing comma fails because another expression must
  // follow it.
  Result<NodePtr> parse_all() {
    auto first = parse_or();
    if (!first) return first;
    std::vector<NodePtr> items;
    items.push_back(std::move(first.value()));
    while (is_symbol(",")) {
      ++i_;
      auto next = parse_or();
      if (!next) return next;
      items.push_back(std::move(next.value()));
    }
    // Leftover tokens are an error; without this check, 1 2 would quietly evaluate to 1.
    if (peek().kind != Tok::kEnd) return unexpected();
    // A single expression is returned unwrapped, so its result keeps its own kind instead of
    // becoming a tuple of one.
    if (items.size() == 1) return std::move(items.front());
    auto n = std::make_unique<Node>();
    n->kind = Node::Kind::kTuple;
    n->children = std::move(items);
    n->height = height_of(n->children);
    if (n->height > kMaxDepth) return Error{kTooDeepText};
    return n;
  }

 private:
  const Token& peek() const { return toks_[i_]; }
  bool is_symbol(const char* s) const { return peek().kind == Tok::kSymbol && peek().text == s; }

  Error unexpected() const {
    const Token& t = peek();
    if (t.kind == Tok::kEnd) return Error{"unexpected end of expression"};
    return Error{"unexpected token '" + t.text + "' at position " + std::to_string(t.pos + 1)};
  }

  static NodePtr binary(Op op, NodePtr l, NodePtr r) {
    auto n = std::make_unique<Node>();
    n->kind = Node::Kind::kBinary;
    n->op = op;
    n->children.push_back(std::move(l));
    n->children.push_back(std::move(r));
    n->height = height_of(n->children);
    return n;
  }

  // Parses one precedence level. The operands come from next, the tighter-binding level, and each
  // further operator wraps the tree built so far as its left side: 10-4-3 becomes (10-4)-3, which
  // is 3. The levels run from || through &&, comparisons, sums and products down to unary signs.
  template <typename Next>
  Result<NodePtr> left_assoc(Next next, std::initializer_list<std::pair<const char*, Op>> ops) {
    auto lhs = (this->*next)();
    if (!lhs) return lhs;
    NodePtr acc = std::move(lhs.value());
    while (true) {
      bool matched = false;
      for (const auto& [sym, op] : ops) {
        if (is_symbol(sym)) {
          ++i_;
          auto rhs = (this->*next)();
          if (!rhs) return rhs;
          acc = binary(op, std::move(acc), std::move(rhs.value()));
          // Long chains grow the tree without nesting the parser, so the depth counter does not
          // see them. A sum with 255 plus signs has height 256 and is accepted; one more is
          // refused.
          if (acc->height > kMaxDepth) return Error{kTooDeepText};
          matched = true;
          break;
        }
      }
      if (!matched) return acc;
    }
  }

  Result<NodePtr> parse_or() { return left_assoc(&Parser::parse_and, {{"||", Op::kOr}}); }
  Result<NodePtr> parse_and() { return left_assoc(&Parser::parse_cmp, {{"&&", Op::kAnd}}); }
  // Comparisons share one level and chain to the left, so 1 < 2 < 3 parses but fails in
  // evaluation, where a boolean meets an integer.
  Result<NodePtr> parse_cmp() {
    return left_assoc(&Parser::parse_add, {{"==", Op::kEq}, {"!=", Op::kNe}, {"<=", Op::kLe},
                                          {">=", Op::kGe}, {"<", Op::kLt}, {">", Op::kGt}});
  }
  Result<NodePtr> parse_add() {
    return left_assoc(&Parser::parse_mul, {{"+", Op::kAdd}, {"-", Op::kSub}});
  }
  Result<NodePtr> parse_mul() {
    return left_assoc(&Parser::parse_unary, {{"*", Op::kMul}, {"/", Op::kDiv}, {"%", Op::kMod}});
  }

  Result<NodePtr> parse_unary() {
    // Every nested sub-expression (parentheses, arguments, signs, exponents) passes here.
    struct Depth {
      int& d;
      explicit Depth(int& depth) : d(++depth) {}
      ~Depth() { --d; }
    } depth(depth_);
    // Parentheses leave no node behind, so tree height alone would miss them, and this counter
    // bounds the parser's own recursion. 255 nested parentheses around a number reach depth 256
    // and pass; 256 of them are refused. The guard object lowers the counter on every return path,
    // errors included.
    if (depth_ > kMaxDepth) return Error{kTooDeepText};
    Op op;
    if (is_symbol("-")) op = Op::kNeg;
    else if (is_symbol("+")) op = Op::kPlus;
    else if (is_symbol("!")) op = Op::kNot;
    else return parse_power();
    ++i_;
    auto operand = parse_unary();
    if (!operand) return operand;
    auto n = std::make_unique<Node>();
    n->kind = Node::Kind::kUnary;
    n->op = op;
    n->children.push_back(std::move(operand.value()));
    n->height = height_of(n->children);
    if (n->height > kMaxDepth) return Error{kTooDeepText};
    return n;
  }

  // Right-associative; binds tighter than a unary sign on its left, so -2^2 is -4.
  Result<NodePtr> parse_power() {
    auto base = parse_primary();
    if (!base) return base;
    if (!is_symbol("^")) return base;
    ++i_;
    // Going back to the unary level allows a signed exponent, as in 2^-1, and makes chains group
    // to the right: 2^3^2 is 2^9, or 512.
    auto exponent = parse_unary();
    if (!exponent) return exponent;
    auto n = binary(Op::kPow, std::move(base.value()), std::move(exponent.value()));
    if (n->height > kMaxDepth) return Error{kTooDeepText};
    return n;
  }

  Result<NodePtr> parse_primary() {
    const Token& t = peek();
    auto n = std::make_unique<Node>();
    switch (t.kind) {
      case Tok::kInt:
        n->kind = Node::Kind::kLiteral;
        n->literal = Value::of(t.int_value);
        ++i_;
        return n;
      case Tok::kFloat:
        n->kind = Node::Kind::kLiteral;
        n->literal = Value::of(t.float_value);
        ++i_;
        return n;
      case Tok::kString:
        n->kind = Node::Kind::kLiteral;
        n->literal = Value::of(t.text);
        ++i_;
        return n;
      case Tok::kIdent: {
        std::string name = t.text;
        ++i_;
        // These two words are taken before variables and calls, so a variable named true or false
        // can never be reached.
        if (name == "true" || name == "false") {
          n->kind = Node::Kind::kLiteral;
          n->literal = Value::of(name == "true");
          return n;
        }
        if (!is_symbol("(")) {
          n->kind = Node::Kind::kVariable;
          n->name = std::move(name);
          return n;
        }
        ++i_;
        n->kind = Node::Kind::kCall;
        // The function name is not checked here. An unknown one parses and is reported only when
        // the call is evaluated.
        n->name = std::move(name);
        if (is_symbol(")")) {
          ++i_;
          return n;
        }
        while (true) {
          auto arg = parse_or();
          if (!arg) return arg;
          n->children.push_back(std::move(arg.value()));
          // Updated after each argument, so an argument that makes the tree too tall is refused
          // before the next one is parsed. A call without arguments keeps height 1.
          n->height = std::max(n->height, n->children.back()->height + 1);
          if (n->height > kMaxDepth) return Error{kTooDeepText};
          if (is_symbol(",")) {
            ++i_;
            continue;
          }
          if (!is_symbol(")")) return unexpected();
          ++i_;
          return n;
        }
      }
      case Tok::kSymbol:
        if (t.text == "(") {
          ++i_;
          if (is_symbol(")")) {
            ++i_;
            n->kind = Node::Kind::kTuple;  // "()": the empty value
            return n;
          }
          auto inner = parse_or();
          if (!inner) return inner;
          if (!is_symbol(")")) return unexpected();
          ++i_;
          return inner;
        }
        return unexpected();
      case Tok::kEnd:
        return unexpected();
    }
    return unexpected();
  }

  std::vector<Token> toks_;
  std::size_t i_ = 0;
  int depth_ = 0;
};

// ---------------------------------------------------------------- evaluation

Result<Value> eval(const Node& n, const Variables& vars);

bool is_number(const Value& v) { return v.is_int() || v.is_float(); }
// Precondition: is_number(v) holds. For any other kind as_float() throws, so callers check the
// kind first. Integers beyond 2^53 may be rounded.
double to_float(const Value& v) { return v.is_int() ? static_cast<double>(v.as_int()) : v.as_float(); }

Error operand_error(Op op, const Value& a, const Value& b) {
  return Error{"operator " + std::string(op_text(op)) + " cannot be applied to " + kind_name(a) +
               " and " + kind_name(b)};
}

// Integer results are exact or an error; they never wrap. Division truncates toward zero and the
// remainder takes the sign of the dividend: -7 / 2 is -3 and -7 % 2 is -1.
Result<Value> int_arith(Op op, std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  switch (op) {
    case Op::kAdd:
      if (__builtin_add_overflow(a, b, &r)) return make_error("integer overflow in " + std::to_string(a) + " + " + std::to_string(b));
      return Value::of(r);
    case Op::kSub:
      if (__builtin_sub_overflow(a, b, &r)) return make_error("integer overflow in " + std::to_string(a) + " - " + std::to_string(b));
      return Value::of(r);
    case Op::kMul:
      if (__builtin_mul_overflow(a, b, &r)) return make_error("integer overflow in " + std::to_string(a) + " * " + std::to_string(b));
      return Value::of(r);
    case Op::kDiv:
    case Op::kMod:
      if (b == 0) return make_error("integer division by zero");
      // The one quotient that does not fit in 64 bits. The remainder is refused as well, because
      // the language leaves it undefined when the quotient overflows.
      if (a == std::numeric_limits<std::int64_t>::min() && b == -1) return make_error("integer overflow in division");
      return Value::of(op == Op::kDiv ? a / b : a % b);
    default:
      return make_error("internal: not arithmetic");
  }
}

// Expects both operands already evaluated. && and || never arrive here, since eval must be able to
// skip their right side.
Result<Value> binary_op(Op op, const Value& a, const Value& b) {
  switch (op) {
    case Op::kAdd:
      // Plus joins two strings. A string with any other kind falls through to the number check and
      // is refused, so no operand is converted to text.
      if (a.is_string() && b.is_string()) return Value::of(a.as_string() + b.as_string());
      [[fallthrough]];
    case Op::kSub:
    case Op::kMul:
    case Op::kDiv:
    case Op::kMod:
      if (!is_number(a) || !is_number(b)) return operand_error(op, a, b);
      if (a.is_int() && b.is_int()) return int_arith(op, a.as_int(), b.as_int());
      {
        // At least one side is a float here, so both are computed as doubles. Division by zero is
        // no error on this path: it gives infinity or NaN, unlike the integer case.
        double x = to_float(a), y = to_float(b);
        switch (op) {
          case Op::kAdd: return Value::of(x + y);
          case Op::kSub: return Value::of(x - y);
          case Op::kMul: return Value::of(x * y);
          case Op::kDiv: return Value::of(x / y);
          default: return Value::of(std::fmod(x, y));
        }
      }
    case Op::kPow:
      if (!is_number(a) || !is_number(b)) return operand_error(op, a, b);
      return Value::of(std::pow(to_float(a), to_float(b)));
    case Op::kEq:
    case Op::kNe: {
      bool eq;
      if (is_number(a) && is_number(b)) {
        // Two integers are compared exactly; a mixed pair is compared as doubles, so 1 == 1.0 is
        // true.
        eq = (a.is_int() && b.is_int()) ? a.as_int() == b.as_int() : to_float(a) == to_float(b);
      } else if (a.v.index() == b.v.index() && !a.is_tuple()) {
        eq = a.is_bool() ? a.as_bool() == b.as_bool()
             : a.is_string() ? a.as_string() == b.as_string() : true;
      } else {
        return operand_error(op, a, b);
      }
      return Value::of(op == Op::kEq ? eq : !eq);
    }
    case Op::kLt:
    case Op::kLe:
    case Op::kGt:
    case Op::kGe: {
      int c;
      if (is_number(a) && is_number(b)) {
        if (a.is_int() && b.is_int()) {
          c = a.as_int() < b.as_int() ? -1 : a.as_int() > b.as_int() ? 1 : 0;
        } else {
          double x = to_float(a), y = to_float(b);
          // NaN has no order, so all four comparisons give false. Without this line c would become
          // 0, and <= and >= would give true.
          if (std::isnan(x) || std::isnan(y)) return Value::of(false);
          c = x < y ? -1 : x > y ? 1 : 0;
        }
      } else if (a.is_string() && b.is_string()) {
        c = a.as_string().compare(b.as_string());
      } else {
        return operand_error(op, a, b);
      }
      bool r = op == Op::kLt ? c < 0 : op == Op::kLe ? c <= 0 : op == Op::kGt ? c > 0 : c >= 0;
      return Value::of(r);
    }
    default:
      return make_error("internal: not a binary operator");
  }
}

// Evaluates all arguments from left to right before looking at the function name. An argument's
// error therefore comes before one about the name or count, and if() does not skip the branch it
// rejects: if(true, 1, 1/0) fails with a division by zero.
Result<Value> call(const Node& n, const Variables& vars) {
  std::vector<Value> args;
  for (const auto& c : n.children) {
    auto v = eval(*c, vars);
    if (!v) return v;
    args.push_back(std::move(v.value()));
  }
  auto want = [&](std::size_t count) -> Status {
    if (args.size() != count) {
      return make_error("function " + n.name + " expects " + std::to_string(count) + " argument(s), got " +
                        std::to_string(args.size()));
    }
    // Reached only when the count matches, so callers may index args after a successful check.
    for (const auto& a : args) {
      if (!is_number(a)) return make_error("function " + n.name + " expects numbers, got " + kind_name(a));
    }
    return {};
  };
  const std::string& f = n.name;
  if (f == "abs") {
    if (auto s = want(1); !s) return Error{s.error()};
    if (args[0].is_int()) {
      // The smallest 64-bit integer has no positive counterpart, so negating it would overflow.
      if (args[0].as_int() == std::numeric_limits<std::int64_t>::min()) return make_error("integer overflow in abs");
      return Value::of(args[0].as_int() < 0 ? -args[0].as_int() : args[0].as_int());
    }
    return Value::of(std::fabs(args[0].as_float()));
  }
  if (f == "min" || f == "max") {
    if (auto s = want(2); !s) return Error{s.error()};
    bool first = to_float(args[0]) <= to_float(args[1]);
    if (f == "max") first = !first;
    // Two integers keep their kind. If either is a float the result is a float whichever side
    // wins, so min(1, 2.5) gives 1.0.
    if (args[0].is_int() && args[1].is_int()) return first ? args[0] : args[1];
    return Value::of(first ? to_float(args[0]) : to_float(args[1]));
  }
  // All four return a float even for integer input: floor(3) is 3.0. Halves round away from zero,
  // so round(-2.5) is -3.0. The square root of a negative number is NaN, not an error.
  if (f == "floor" || f == "ceil" || f == "round" || f == "sqrt") {
    if (auto s = want(1); !s) return Error{s.error()};
    double x = to_float(args[0]);
    if (f == "floor") return Value::of(std::floor(x));
    if (f == "ceil") return Value::of(std::ceil(x));
    if (f == "round") return Value::of(std::round(x));
    return Value::of(std::sqrt(x));
  }
  if (f == "if") {
    if (args.size() != 3 || !args[0].is_bool()) return make_error("function if expects (boolean, value, value)");
    return args[0].as_bool() ? args[1] : args[2];
  }
  return make_error("function `" + f + "` is not defined");
}

// Recurses once per tree level, so the parser's height limit also bounds the stack used here. It
// only reads the tree and the variables, and results are returned by value.
Result<Value> eval(const Node& n, const Variables& vars) {
  switch (n.kind) {
    case Node::Kind::kLiteral:
      return n.literal;
    case Node::Kind::kVariable:
      // A linear search in list order, so the first entry wins when a name occurs twice.
      for (const auto& [name, value] : vars) {
        if (name == n.name) return value;
      }
      return make_error("variable `" + n.name + "` is not defined");
    case Node::Kind::kUnary: {
      auto v = eval(*n.children[0], vars);
      if (!v) return v;
      const Value& x = v.value();
      if (n.op == Op::kNot) {
        if (!x.is_bool()) return make_error("operator ! cannot be applied to " + kind_name(x));
        return Value::of(!x.as_bool());
      }
      if (!is_number(x)) return make_error("operator " + std::string(op_text(n.op)) + " cannot be applied to " + kind_name(x));
      // Plus changes nothing but comes after the number check, so +"a" is an error. The integer
      // kind is kept.
      if (n.op == Op::kPlus) return x;
      if (x.is_int()) {
        if (x.as_int() == std::numeric_limits<std::int64_t>::min()) return make_error("integer overflow in negation");
        return Value::of(-x.as_int());
      }
      return Value::of(-x.as_float());
    }
    case Node::Kind::kBinary: {
      auto a = eval(*n.children[0], vars);
      if (!a) return a;
      if (n.op == Op::kAnd || n.op == Op::kOr) {
        // The left side must be boolean even when it alone could not decide. A right side of the
        // wrong kind is noticed only if it is evaluated: false && 1 is false, but true && 1 is an
        // error.
        if (!a->is_bool()) return make_error("operator " + std::string(op_text(n.op)) + " expects booleans, got " + kind_name(a.value()));
        // Short-circuit: the right side is not evaluated once the left decides.
        if (n.op == Op::kAnd && !a->as_bool()) return Value::of(false);
        if (n.op == Op::kOr && a->as_bool()) return Value::of(true);
        auto b = eval(*n.children[1], vars);
        if (!b) return b;
        if (!b->is_bool()) return make_error("operator " + std::string(op_text(n.op)) + " expects booleans, got " + kind_name(b.value()));
        return b;
      }
      auto b = eval(*n.children[1], vars);
      if (!b) return b;
      return binary_op(n.op, a.value(), b.value());
    }
    case Node::Kind::kCall:
      return call(n, vars);
    case Node::Kind::kTuple: {
      // A default Value holds Empty, the first alternative of the variant, so the empty value
      // differs from a tuple with no items.
      if (n.children.empty()) return Value{};
      Tuple items;
      for (const auto& c : n.children) {
        auto v = eval(*c, vars);
        if (!v) return v;
        items.push_back(std::move(v.value()));
      }
      return Value{std::move(items)};
    }
  }
  return make_error("internal: unknown node");
}

}  // namespace

Result<Expression> Expression::parse(std::string_view text) {
  auto tokens = Lexer(text).run();
  if (!tokens) return Error{tokens.error()};
  // Only the end token is present, so the text was empty or all whitespace. Caught here to give a
  // clearer message than the parser's unexpected end.
  if (tokens->size() == 1) return make_error("empty expression");
  auto root = Parser(std::move(tokens.value())).parse_all();
  if (!root) return Error{root.error()};
  Expression e;
  e.text_ = std::string(text);
  // The shared pointer is created where Node is complete and remembers how to delete it, so code
  // that sees only the forward declaration can still copy and destroy an Expression.
  e.root_ = std::shared_ptr<const Node>(std::move(root.value()));
  return e;
}

Result<Value> Expression::evaluate(const Variables& variables) const { return eval(*root_, variables); }

std::shared_ptr<const Result<Expression>> compile_cached(std::string_view text) {
  // Expressions come from the tag table, so the set is small; the bound only stops a stream of
  // distinct texts from growing the map without end.
  constexpr std::size_t kMaxEntries = 4096;
  static std::mutex mutex;
  static std::unordered_map<std::string, std::shared_ptr<const Result<Expression>>> cache;
  {
    std::lock_guard lock(mutex);
    if (auto it = cache.find(std::string(text)); it != cache.end()) return it->second;
  }
  // Parsed without the lock, so a long text does not hold up other callers. Two threads may parse
  // the same new text at once; emplace then keeps the first entry, and the later thread returns
  // its own equivalent result.
  auto parsed = std::make_shared<const Result<Expression>>(Expression::parse(text));
  {
    std::lock_guard lock(mutex);
    // Drops everything at once instead of tracking use. Results already handed out stay alive
    // through their shared pointers, and dropped texts are parsed again on next use.
    if (cache.size() >= kMaxEntries) cache.clear();
    cache.emplace(std::string(text), parsed);
  }
  return parsed;
}

Result<Value> evaluate_text(std::string_view text, const Variables& variables) {
  // This local pointer keeps the tree alive during evaluation, even if another thread clears the
  // cache meanwhile.
  auto compiled = compile_cached(text);
  if (!compiled->ok()) return Error{compiled->error()};
  return compiled->value().evaluate(variables);
}

}  // namespace tavrix::core::expr
