// The back end's expression language for tag read and write expressions, evaluated here without
// running any text as code. It follows the C++ evaluator (src/core/expr/expression.cpp) rule for
// rule, and both run the shared case file tests/cases/expressions.json; where they differ, the
// C++ one is right.
//
// Kinds follow the operands: integers alone stay 64-bit integers (checked for overflow, division
// truncates), one float operand makes the result float, "^" always gives a float. A comma list at
// the top gives a tuple, "()" the empty value.

export type ExprValue =
  | { kind: 'int'; value: bigint }
  | { kind: 'float'; value: number }
  | { kind: 'bool'; value: boolean }
  | { kind: 'string'; value: string }
  | { kind: 'tuple'; items: ExprValue[] }
  | { kind: 'empty' };

export type ExprResult = { ok: true; value: ExprValue } | { ok: false; error: string };

export type ExprVariables = ReadonlyArray<readonly [string, ExprValue]>;

export const floatValue = (value: number): ExprValue => ({ kind: 'float', value });
export const intValue = (value: bigint): ExprValue => ({ kind: 'int', value });

const kIntMax = (1n << 63n) - 1n;
const kIntMin = -(1n << 63n);
// Parsing and evaluating recurse along the tree: a deeper text is refused, as on the back end.
const kMaxDepth = 256;
const kTooDeepText = 'expression is nested too deeply';

class ExprError extends Error {}

function fail(message: string): never {
  throw new ExprError(message);
}

type Op = '+' | '-' | '*' | '/' | '%' | '^' | '==' | '!=' | '<' | '<=' | '>' | '>=' | '&&' | '||';
type UnaryOp = 'neg' | 'plus' | 'not';

type Node = { height: number } & (
  | { kind: 'literal'; value: ExprValue }
  | { kind: 'variable'; name: string }
  | { kind: 'unary'; op: UnaryOp; child: Node }
  | { kind: 'binary'; op: Op; left: Node; right: Node }
  | { kind: 'call'; name: string; args: Node[] }
  | { kind: 'tuple'; items: Node[] }
);

function kindName(v: ExprValue): string {
  switch (v.kind) {
    case 'int':
      return 'integer';
    case 'float':
      return 'float';
    case 'bool':
      return 'boolean';
    case 'string':
      return 'string';
    case 'tuple':
      return 'tuple';
    case 'empty':
      return 'empty value';
  }
}

// ---------------------------------------------------------------- tokens

type Token =
  | { kind: 'end'; pos: number }
  | { kind: 'int'; pos: number; text: string; value: bigint }
  | { kind: 'float'; pos: number; text: string; value: number }
  | { kind: 'string'; pos: number; text: string }
  | { kind: 'ident'; pos: number; text: string }
  | { kind: 'symbol'; pos: number; text: string };

const isSpace = (c: string) => c === ' ' || c === '\t' || c === '\n' || c === '\v' || c === '\f' || c === '\r';
const isDigit = (c: string | undefined) => c !== undefined && c >= '0' && c <= '9';
const isAlpha = (c: string) => (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
const kTwoCharSymbols = ['==', '!=', '<=', '>=', '&&', '||'];
const kOneCharSymbols = '+-*/%^()<>!,';

function lex(text: string): Token[] {
  const out: Token[] = [];
  let i = 0;
  for (;;) {
    while (i < text.length && isSpace(text[i]!)) ++i;
    const pos = i;
    if (i >= text.length) {
      out.push({ kind: 'end', pos });
      return out;
    }
    const c = text[i]!;
    if (isDigit(c) || (c === '.' && isDigit(text[i + 1]))) {
      let isFloat = false;
      while (isDigit(text[i])) ++i;
      if (text[i] === '.') {
        isFloat = true;
        ++i;
        while (isDigit(text[i])) ++i;
      }
      if (text[i] === 'e' || text[i] === 'E') {
        let j = i + 1;
        if (text[j] === '+' || text[j] === '-') ++j;
        if (isDigit(text[j])) {
          isFloat = true;
          i = j;
          while (isDigit(text[i])) ++i;
        }
      }
      const literal = text.slice(pos, i);
      if (isFloat) {
        out.push({ kind: 'float', pos, text: literal, value: Number(literal) });
      } else {
        const value = BigInt(literal);
        if (value > kIntMax) fail(`integer literal ${literal} is too large`);
        out.push({ kind: 'int', pos, text: literal, value });
      }
    } else if (isAlpha(c) || c === '_') {
      while (i < text.length && (isAlpha(text[i]!) || isDigit(text[i]) || text[i] === '_')) ++i;
      out.push({ kind: 'ident', pos, text: text.slice(pos, i) });
    } else if (c === '"') {
      ++i;
      let s = '';
      while (i < text.length && text[i] !== '"') {
        if (text[i] === '\\' && i + 1 < text.length) ++i;
        s += text[i++];
      }
      if (i >= text.length) fail(`unterminated string at position ${pos + 1}`);
      ++i;
      out.push({ kind: 'string', pos, text: s });
    } else {
      const two = text.slice(i, i + 2);
      if (kTwoCharSymbols.includes(two)) {
        out.push({ kind: 'symbol', pos, text: two });
        i += 2;
      } else if (kOneCharSymbols.includes(c)) {
        out.push({ kind: 'symbol', pos, text: c });
        ++i;
      } else {
        fail(`unexpected character '${c}' at position ${i + 1}`);
      }
    }
  }
}

// ---------------------------------------------------------------- parser

function heightOf(children: readonly Node[]): number {
  let h = 0;
  for (const c of children) h = Math.max(h, c.height);
  return h + 1;
}

class Parser {
  private i = 0;
  private depth = 0;

  constructor(private readonly tokens: Token[]) {}

  parseAll(): Node {
    const items = [this.parseOr()];
    while (this.isSymbol(',')) {
      ++this.i;
      items.push(this.parseOr());
    }
    if (this.peek().kind !== 'end') this.unexpected();
    if (items.length === 1) return items[0]!;
    const node: Node = { kind: 'tuple', items, height: heightOf(items) };
    if (node.height > kMaxDepth) fail(kTooDeepText);
    return node;
  }

  private peek(): Token {
    return this.tokens[this.i]!;
  }

  private isSymbol(s: string): boolean {
    const t = this.peek();
    return t.kind === 'symbol' && t.text === s;
  }

  private unexpected(): never {
    const t = this.peek();
    if (t.kind === 'end') fail('unexpected end of expression');
    fail(`unexpected token '${t.text}' at position ${t.pos + 1}`);
  }

  private leftAssoc(next: () => Node, ops: readonly Op[]): Node {
    let acc = next();
    for (;;) {
      const op = ops.find((o) => this.isSymbol(o));
      if (op === undefined) return acc;
      ++this.i;
      const right = next();
      acc = { kind: 'binary', op, left: acc, right, height: heightOf([acc, right]) };
      if (acc.height > kMaxDepth) fail(kTooDeepText);
    }
  }

  private parseOr = (): Node => this.leftAssoc(this.parseAnd, ['||']);
  private parseAnd = (): Node => this.leftAssoc(this.parseCmp, ['&&']);
  private parseCmp = (): Node => this.leftAssoc(this.parseAdd, ['==', '!=', '<=', '>=', '<', '>']);
  private parseAdd = (): Node => this.leftAssoc(this.parseMul, ['+', '-']);
  private parseMul = (): Node => this.leftAssoc(this.parseUnary, ['*', '/', '%']);

  // Every nested sub-expression (parentheses, arguments, signs, exponents) passes here.
  private parseUnary = (): Node => {
    ++this.depth;
    try {
      if (this.depth > kMaxDepth) fail(kTooDeepText);
      let op: UnaryOp;
      if (this.isSymbol('-')) op = 'neg';
      else if (this.isSymbol('+')) op = 'plus';
      else if (this.isSymbol('!')) op = 'not';
      else return this.parsePower();
      ++this.i;
      const child = this.parseUnary();
      const node: Node = { kind: 'unary', op, child, height: child.height + 1 };
      if (node.height > kMaxDepth) fail(kTooDeepText);
      return node;
    } finally {
      --this.depth;
    }
  };

  // Right-associative; binds tighter than a unary sign on its left, so -2^2 is -4.
  private parsePower(): Node {
    const base = this.parsePrimary();
    if (!this.isSymbol('^')) return base;
    ++this.i;
    const exponent = this.parseUnary();
    const node: Node = { kind: 'binary', op: '^', left: base, right: exponent, height: heightOf([base, exponent]) };
    if (node.height > kMaxDepth) fail(kTooDeepText);
    return node;
  }

  private parsePrimary(): Node {
    const t = this.peek();
    switch (t.kind) {
      case 'int':
        ++this.i;
        return { kind: 'literal', value: intValue(t.value), height: 1 };
      case 'float':
        ++this.i;
        return { kind: 'literal', value: floatValue(t.value), height: 1 };
      case 'string':
        ++this.i;
        return { kind: 'literal', value: { kind: 'string', value: t.text }, height: 1 };
      case 'ident': {
        ++this.i;
        if (t.text === 'true' || t.text === 'false') {
          return { kind: 'literal', value: { kind: 'bool', value: t.text === 'true' }, height: 1 };
        }
        if (!this.isSymbol('(')) return { kind: 'variable', name: t.text, height: 1 };
        ++this.i;
        const node = { kind: 'call' as const, name: t.text, args: [] as Node[], height: 1 };
        if (this.isSymbol(')')) {
          ++this.i;
          return node;
        }
        for (;;) {
          const arg = this.parseOr();
          node.args.push(arg);
          node.height = Math.max(node.height, arg.height + 1);
          if (node.height > kMaxDepth) fail(kTooDeepText);
          if (this.isSymbol(',')) {
            ++this.i;
            continue;
          }
          if (!this.isSymbol(')')) this.unexpected();
          ++this.i;
          return node;
        }
      }
      case 'symbol':
        if (t.text === '(') {
          ++this.i;
          if (this.isSymbol(')')) {
            ++this.i;
            return { kind: 'tuple', items: [], height: 1 }; // "()": the empty value
          }
          const inner = this.parseOr();
          if (!this.isSymbol(')')) this.unexpected();
          ++this.i;
          return inner;
        }
        return this.unexpected();
      case 'end':
        return this.unexpected();
    }
  }
}

// ---------------------------------------------------------------- evaluation

const isNumber = (v: ExprValue): v is Extract<ExprValue, { kind: 'int' | 'float' }> => v.kind === 'int' || v.kind === 'float';
const toFloat = (v: Extract<ExprValue, { kind: 'int' | 'float' }>): number => (v.kind === 'int' ? Number(v.value) : v.value);

function checkedInt(value: bigint, what: string): ExprValue {
  if (value > kIntMax || value < kIntMin) fail(`integer overflow in ${what}`);
  return intValue(value);
}

function intArith(op: Op, a: bigint, b: bigint): ExprValue {
  switch (op) {
    case '+':
      return checkedInt(a + b, `${a} + ${b}`);
    case '-':
      return checkedInt(a - b, `${a} - ${b}`);
    case '*':
      return checkedInt(a * b, `${a} * ${b}`);
    default:
      if (b === 0n) fail('integer division by zero');
      if (a === kIntMin && b === -1n) fail('integer overflow in division');
      return intValue(op === '/' ? a / b : a % b);
  }
}

// The C library's pow where it differs from the script engine's: 1^y and (-1)^±inf are 1.
function cPow(x: number, y: number): number {
  if (x === 1) return 1;
  if (x === -1 && !Number.isFinite(y) && !Number.isNaN(y)) return 1;
  return Math.pow(x, y);
}

// Half-way cases away from zero, as the C library rounds.
function cRound(x: number): number {
  if (!Number.isFinite(x)) return x;
  const whole = Math.trunc(x);
  return Math.abs(x - whole) >= 0.5 ? whole + Math.sign(x) : whole;
}

const kEncoder = new TextEncoder();

// Byte order of the UTF-8 forms, as the back end compares its strings.
function compareStrings(a: string, b: string): number {
  const x = kEncoder.encode(a);
  const y = kEncoder.encode(b);
  const n = Math.min(x.length, y.length);
  for (let i = 0; i < n; ++i) if (x[i] !== y[i]) return x[i]! < y[i]! ? -1 : 1;
  return x.length === y.length ? 0 : x.length < y.length ? -1 : 1;
}

function operandError(op: Op, a: ExprValue, b: ExprValue): never {
  fail(`operator ${op} cannot be applied to ${kindName(a)} and ${kindName(b)}`);
}

function binaryOp(op: Op, a: ExprValue, b: ExprValue): ExprValue {
  switch (op) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '%': {
      if (op === '+' && a.kind === 'string' && b.kind === 'string') return { kind: 'string', value: a.value + b.value };
      if (!isNumber(a) || !isNumber(b)) operandError(op, a, b);
      if (a.kind === 'int' && b.kind === 'int') return intArith(op, a.value, b.value);
      const x = toFloat(a);
      const y = toFloat(b);
      // The script engine's % on numbers is the C library's fmod.
      return floatValue(op === '+' ? x + y : op === '-' ? x - y : op === '*' ? x * y : op === '/' ? x / y : x % y);
    }
    case '^':
      if (!isNumber(a) || !isNumber(b)) operandError(op, a, b);
      return floatValue(cPow(toFloat(a), toFloat(b)));
    case '==':
    case '!=': {
      let eq: boolean;
      if (isNumber(a) && isNumber(b)) {
        eq = a.kind === 'int' && b.kind === 'int' ? a.value === b.value : toFloat(a) === toFloat(b);
      } else if (a.kind === b.kind && a.kind !== 'tuple') {
        eq = a.kind === 'bool' || a.kind === 'string' ? a.value === (b as typeof a).value : true;
      } else {
        operandError(op, a, b);
      }
      return { kind: 'bool', value: op === '==' ? eq : !eq };
    }
    case '<':
    case '<=':
    case '>':
    case '>=': {
      let c: number;
      if (isNumber(a) && isNumber(b)) {
        if (a.kind === 'int' && b.kind === 'int') {
          c = a.value < b.value ? -1 : a.value > b.value ? 1 : 0;
        } else {
          const x = toFloat(a);
          const y = toFloat(b);
          if (Number.isNaN(x) || Number.isNaN(y)) return { kind: 'bool', value: false };
          c = x < y ? -1 : x > y ? 1 : 0;
        }
      } else if (a.kind === 'string' && b.kind === 'string') {
        c = compareStrings(a.value, b.value);
      } else {
        operandError(op, a, b);
      }
      const r = op === '<' ? c < 0 : op === '<=' ? c <= 0 : op === '>' ? c > 0 : c >= 0;
      return { kind: 'bool', value: r };
    }
    default:
      fail('internal: not a binary operator');
  }
}

function call(name: string, argNodes: readonly Node[], vars: ExprVariables): ExprValue {
  const args = argNodes.map((n) => evaluateNode(n, vars));
  const want = (count: number): Array<Extract<ExprValue, { kind: 'int' | 'float' }>> => {
    if (args.length !== count) fail(`function ${name} expects ${count} argument(s), got ${args.length}`);
    for (const a of args) if (!isNumber(a)) fail(`function ${name} expects numbers, got ${kindName(a)}`);
    return args as Array<Extract<ExprValue, { kind: 'int' | 'float' }>>;
  };
  switch (name) {
    case 'abs': {
      const [a] = want(1);
      if (a!.kind === 'int') {
        if (a!.value === kIntMin) fail('integer overflow in abs');
        return intValue(a!.value < 0n ? -a!.value : a!.value);
      }
      return floatValue(Math.abs(a!.value));
    }
    case 'min':
    case 'max': {
      const [a, b] = want(2);
      let first = toFloat(a!) <= toFloat(b!);
      if (name === 'max') first = !first;
      if (a!.kind === 'int' && b!.kind === 'int') return first ? a! : b!;
      return floatValue(first ? toFloat(a!) : toFloat(b!));
    }
    case 'floor':
    case 'ceil':
    case 'round':
    case 'sqrt': {
      const x = toFloat(want(1)[0]!);
      return floatValue(name === 'floor' ? Math.floor(x) : name === 'ceil' ? Math.ceil(x) : name === 'round' ? cRound(x) : Math.sqrt(x));
    }
    case 'if':
      if (args.length !== 3 || args[0]!.kind !== 'bool') fail('function if expects (boolean, value, value)');
      return (args[0] as { value: boolean }).value ? args[1]! : args[2]!;
    default:
      fail(`function \`${name}\` is not defined`);
  }
}

function evaluateNode(n: Node, vars: ExprVariables): ExprValue {
  switch (n.kind) {
    case 'literal':
      return n.value;
    case 'variable': {
      const found = vars.find(([name]) => name === n.name);
      if (!found) fail(`variable \`${n.name}\` is not defined`);
      return found[1];
    }
    case 'unary': {
      const x = evaluateNode(n.child, vars);
      if (n.op === 'not') {
        if (x.kind !== 'bool') fail(`operator ! cannot be applied to ${kindName(x)}`);
        return { kind: 'bool', value: !x.value };
      }
      if (!isNumber(x)) fail(`operator ${n.op === 'plus' ? '+' : '-'} cannot be applied to ${kindName(x)}`);
      if (n.op === 'plus') return x;
      if (x.kind === 'int') {
        if (x.value === kIntMin) fail('integer overflow in negation');
        return intValue(-x.value);
      }
      return floatValue(-x.value);
    }
    case 'binary': {
      const a = evaluateNode(n.left, vars);
      if (n.op === '&&' || n.op === '||') {
        if (a.kind !== 'bool') fail(`operator ${n.op} expects booleans, got ${kindName(a)}`);
        // Short-circuit: the right side is not evaluated once the left decides.
        if (n.op === '&&' && !a.value) return a;
        if (n.op === '||' && a.value) return a;
        const b = evaluateNode(n.right, vars);
        if (b.kind !== 'bool') fail(`operator ${n.op} expects booleans, got ${kindName(b)}`);
        return b;
      }
      return binaryOp(n.op, a, evaluateNode(n.right, vars));
    }
    case 'call':
      return call(n.name, n.args, vars);
    case 'tuple':
      if (n.items.length === 0) return { kind: 'empty' };
      return { kind: 'tuple', items: n.items.map((c) => evaluateNode(c, vars)) };
  }
}

type Parsed = { ok: true; root: Node } | { ok: false; error: string };

function parse(text: string): Parsed {
  try {
    const tokens = lex(text);
    if (tokens.length === 1) return { ok: false, error: 'empty expression' };
    return { ok: true, root: new Parser(tokens).parseAll() };
  } catch (error) {
    if (error instanceof ExprError) return { ok: false, error: error.message };
    throw error;
  }
}

// Expressions come from the tag list and the symbols, so the set is small; the bound only stops
// a stream of distinct texts from growing the map without end. Parse errors are kept too.
const kMaxCached = 4096;
const cache = new Map<string, Parsed>();

function compileCached(text: string): Parsed {
  let parsed = cache.get(text);
  if (parsed === undefined) {
    parsed = parse(text);
    if (cache.size >= kMaxCached) cache.clear();
    cache.set(text, parsed);
  }
  return parsed;
}

export function evaluateExpression(text: string, variables: ExprVariables = []): ExprResult {
  const parsed = compileCached(text);
  if (!parsed.ok) return parsed;
  try {
    return { ok: true, value: evaluateNode(parsed.root, variables) };
  } catch (error) {
    if (error instanceof ExprError) return { ok: false, error: error.message };
    throw error;
  }
}

// A write or read expression applied to a number, which it sees as the float x: the finite number
// it gives, or undefined when it fails or gives anything else.
export function applyNumberExpression(text: string, x: number): number | undefined {
  const result = evaluateExpression(text, [['x', floatValue(x)]]);
  if (!result.ok) return undefined;
  const v = result.value;
  const n = v.kind === 'int' ? Number(v.value) : v.kind === 'float' ? v.value : undefined;
  return n !== undefined && Number.isFinite(n) ? n : undefined;
}
