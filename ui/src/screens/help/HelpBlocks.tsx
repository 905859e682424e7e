// A help topic's blocks as elements (text only: no markup is ever parsed).
import type { HelpBlock } from './helpContent';

export function HelpBlocks({ blocks }: { blocks: readonly HelpBlock[] }) {
  return (
    <>
      {blocks.map((b, i) => {
        if ('h' in b) return <h4 key={i}>{b.h}</h4>;
        if ('p' in b) return <p key={i}>{b.p}</p>;
        if ('ul' in b)
          return (
            <ul key={i}>
              {b.ul.map((item) => (
                <li key={item}>{item}</li>
              ))}
            </ul>
          );
        return (
          <table key={i}>
            <thead>
              <tr>
                {b.table.head.map((h) => (
                  <th key={h}>{h}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {b.table.rows.map((row, r) => (
                <tr key={r}>
                  {row.map((cell, c) => (
                    <td key={c}>{cell}</td>
                  ))}
                </tr>
              ))}
            </tbody>
          </table>
        );
      })}
    </>
  );
}
