import { readFileSync } from 'node:fs';

import { describe, expect, it } from 'vitest';

import { applyNumberExpression, evaluateExpression, floatValue, type ExprValue } from '../../../src/platform/expression';

// The case file the C++ evaluator's tests run as well.
interface Case {
  expression: string;
  x?: number;
  expected: unknown;
}
const kFile = JSON.parse(readFileSync(new URL('../../../../tests/cases/expressions.json', import.meta.url), 'utf8')) as {
  cases: Case[];
};

function floatText(v: number): string {
  if (Number.isNaN(v)) return 'nan';
  if (!Number.isFinite(v)) return v < 0 ? '-inf' : 'inf';
  if (v === 0) return Object.is(v, -0) ? '-0' : '0';
  return String(v);
}

function valueText(v: ExprValue): string {
  switch (v.kind) {
    case 'int':
      return `int ${v.value}`;
    case 'float':
      return `float ${floatText(v.value)}`;
    case 'bool':
      return `bool ${v.value}`;
    case 'string':
      return `string ${v.value}`;
    case 'empty':
      return 'empty';
    case 'tuple':
      return `tuple (${v.items.map((i) => `${valueText(i)}; `).join('')})`;
  }
}

function expectedText(e: unknown): string {
  if (typeof e === 'string') return e;
  const o = e as Record<string, unknown>;
  if ('int' in o) return `int ${String(o.int)}`;
  if ('float' in o) return `float ${typeof o.float === 'string' ? o.float : floatText(o.float as number)}`;
  if ('bool' in o) return `bool ${String(o.bool)}`;
  if ('string' in o) return `string ${String(o.string)}`;
  if ('empty' in o) return 'empty';
  return `tuple (${(o.tuple as unknown[]).map((i) => `${expectedText(i)}; `).join('')})`;
}

describe('expression language', () => {
  it('the shared case file holds', () => {
    expect(kFile.cases.length).toBeGreaterThan(100);
    const mismatches: string[] = [];
    for (const c of kFile.cases) {
      const result = evaluateExpression(c.expression, c.x === undefined ? [] : [['x', floatValue(c.x)]]);
      const got = result.ok ? valueText(result.value) : 'error';
      const want = expectedText(c.expected);
      if (got !== want) mismatches.push(`${JSON.stringify(c.expression)}: got ${got}, want ${want}`);
    }
    expect(mismatches).toEqual([]);
  });

  it('a deeply nested text is refused, a modest one evaluates', () => {
    const n = 100000;
    for (const text of ['('.repeat(n) + 'x' + ')'.repeat(n), '-'.repeat(n) + 'x', 'x' + '+x'.repeat(n), '('.repeat(n)]) {
      const result = evaluateExpression(text, [['x', floatValue(1)]]);
      expect(result.ok ? 'ok' : result.error).toBe('expression is nested too deeply');
    }
    let modest = 'x';
    for (let i = 0; i < 100; ++i) modest = `(${modest} + 1)`;
    expect(applyNumberExpression(modest, 1)).toBe(101);
  });

  it.each([
    ['x*10', 2.5, 25],
    ['x / 0', 1, undefined],
    ['x > 1', 2, undefined],
    ['"a"', 2, undefined],
    ['x +', 2, undefined],
    ['7 / 2', 0, 3],
  ])('applied to a number: %s with x = %d gives %s', (text, x, want) => expect(applyNumberExpression(text, x)).toBe(want));
});
