// The front end's logic runtime: the wire sheets run here with the engine's rules only to show
// live values in a browser, which gets no engine events. Writes are returned and never posted:
// the back end's engine is the single writer of the plant.
import { systemLogicClock, type LogicClock, type LogicWrite, type WireData } from './blockContext';
import { LogicPage } from './logicPage';

export interface RuntimeWrite {
  tagGroup: string;
  tagId: string;
  value: number;
}

export class LogicRuntime {
  private readonly pages = new Map<string, LogicPage>();

  constructor(private readonly clock: LogicClock = systemLogicClock) {}

  // One pass of one page's sheet over the tag values (id -> number).
  tick(pageId: string, sheet: WireData, tags: ReadonlyMap<string, number>): RuntimeWrite[] {
    let page = this.pages.get(pageId);
    if (!page) {
      page = new LogicPage();
      this.pages.set(pageId, page);
    }
    return page.runPass(sheet, tags, this.clock).map((w: LogicWrite) => ({ tagGroup: w.type, tagId: w.tagId, value: w.value }));
  }

  // Node id -> pin -> value of every node that has run; where pages share an id, the later wins.
  getOutputs(): Record<string, Record<string, number>> {
    const out: Record<string, Record<string, number>> = {};
    for (const page of this.pages.values())
      for (const [id, record] of page.records) if (record.evaluated) out[id] = Object.fromEntries(record.outputs);
    return out;
  }

  getVirtualMemory(): Record<string, number> {
    const out: Record<string, number> = {};
    for (const page of this.pages.values()) for (const [tag, v] of page.virtualMemory) out[tag] = v;
    return out;
  }

  page(pageId: string): LogicPage | undefined {
    return this.pages.get(pageId);
  }
}
