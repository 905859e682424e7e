import { describe, expect, it } from 'vitest';

import { projectApi } from '../../../../src/api/projects';
import { readProjectFiles } from '../../../../src/session/project/projectFiles';
import { ProjectWriter } from '../../../../src/session/project/projectWriter';

// The report models no screen reads: "report.srp" comes back as it was read, unknown keys and all.
describe('report.srp', () => {
  it.each([
    ['[{"id":"r1","name":"일보","columns":[{"k":1}],"extra":null}]'],
    ['[]'],
  ])('%s is written back unchanged', async (text) => {
    const disk: Record<string, string> = { 'pages.spg': '[{"id":"a"}]', 'state.sst': '{"activePageId":"a"}', 'report.srp': text };
    const invoke = async <T,>(command: string, ...args: unknown[]): Promise<T> => {
      const [, file, body] = args as [string, string, string];
      if (command === 'read-project-file') return (disk[file] ?? null) as T;
      disk[file] = body;
      return true as T;
    };
    const http = { get: async <T,>() => ({ status: 'success', data: {} }) as T, post: async <T,>() => ({ status: 'success' }) as T };
    const api = projectApi(invoke, http);
    const files = await readProjectFiles(api, 'desktop', '/proj/P');
    delete disk['report.srp'];
    const writer = new ProjectWriter(api);
    writer.requestAutoWrite(() => ({
      folder: '/proj/P',
      name: 'P',
      pages: files.pages ?? [],
      activePageId: 'a',
      startupPageId: 'a',
      wireData: {},
      historyModels: [],
      reportModels: files.reportModels ?? [],
    }));
    await writer.idle();
    expect(disk['report.srp']).toBe(text);
  });
});
