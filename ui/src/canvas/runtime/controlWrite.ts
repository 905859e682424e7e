// The one road of every operator write to a tag: burst limit, approval in a browser, the entered
// value shown at once and held against polls, then the write by road A (the desktop's native
// Modbus engine), B (the HTTP control route) or C (a serial write with a read-back).
import { controlApi, type ControlApi, type HttpPost, type InvokeFn } from '../../api/control';
import { HttpError, isSuccess, type StatusReply } from '../../platform/http';
import { endHold } from '../../polling/answerDelta';
import type { NestedTags, TagRecord, TagStore } from '../../polling/tagValues';
import { normalizeValue } from '../../polling/tagValues';
import {
  BurstLimiter,
  asNumber,
  chooseRoad,
  controlKey,
  dataTypeOf,
  lockTimeMs,
  modbusEndpoint,
  needsApproval,
  readInteger,
  registerFor,
  roadCAddress,
  successText,
  typeInUse,
  deviceValue,
  writeValue,
  type CommSettings,
  type ComponentMeta,
  type ModbusEndpoint,
} from './controlRules';
import { serverRefusal } from './controlGate';
import { fillText } from './controlTexts';

export type WriteOutcome = 'written' | 'refused' | 'failed';

export interface ControlLogEntry {
  tag: string;
  action: string;
  value: string | number;
  status: string;
  message: string;
}

export const kControlBlocked = { action: 'Control Blocked', status: 'blocked', message: 'Too many requests in 5s' } as const;
export const kControlCancelled = { action: 'Control Cancelled', status: 'warning', message: 'User cancelled approval' } as const;
export const kModbusWriteAction = 'Modbus Write';
export const kModbusWriteSuccess = 'Native Modbus write success';
export const kModbusNoResponse = 'No response from device';
export const kModbusHardwareError = 'Hardware write error: ';
export const kPollAfterWriteMs = 200;

export interface ControlWriteDeps {
  isDesktop: boolean;
  now: () => number;
  setTimeout: (run: () => void, ms: number) => void;
  invoke: InvokeFn;
  http: HttpPost;
  toast: { success(message: string): void; error(message: string): void };
  // The current language's text of a dictionary key.
  text: (key: string) => string;
  // Opens the approval dialog for the control key and value, naming the tag and its unit; true on
  // approval.
  confirm: (key: string, value: unknown, target: ApprovalTarget) => Promise<boolean>;
  // Why this window may not write at all (said before anything is asked), or null.
  refusal?: () => Promise<string | null>;
  recordControlLog: (entry: ControlLogEntry) => void;
  store: TagStore;
  tagsUpdated: () => void;
  // One poll of the tag list at once.
  poll: () => void;
  comm: () => CommSettings;
  currentUser: () => string | undefined;
}

type Plan =
  | { road: 'A'; endpoint: ModbusEndpoint; register: number; fc: 5 | 6; dataType?: string }
  | { road: 'B' }
  | { road: 'C'; endpoint: ModbusEndpoint; register: number; fc: 5 | 6; dataType?: string }
  | { refused: 'control.readOnlyAddress' | 'control.noAddress' };

function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

// What the approval names: the tag by its name (its id when it has none) and the unit of the value.
export interface ApprovalTarget {
  name: string;
  unit: string;
}

export function approvalTarget(store: TagStore, tagType: string, tagId: string, meta?: ComponentMeta): ApprovalTarget {
  const record = recordOf(store.nested, tagType, tagId);
  const name = typeof record?.name === 'string' && record.name.trim() !== '' ? record.name : tagId;
  const own = meta?.style?.unit;
  const unit = typeof own === 'string' && own !== '' ? own : typeof record?.unit === 'string' ? record.unit : '';
  return { name, unit };
}

export function recordOf(tags: NestedTags | undefined, tagType: string, tagId: string): TagRecord | undefined {
  const group = tags?.[tagType];
  if (!group || typeof group !== 'object' || !Object.hasOwn(group, tagId)) return undefined;
  const record = group[tagId];
  return record && typeof record === 'object' ? record : undefined;
}

function plan(isDesktop: boolean, tagType: string, tagId: string, record: TagRecord, comm: CommSettings): Plan {
  const road = chooseRoad(isDesktop, tagType, record, comm);
  if (road === 'B') return { road };
  const address = road === 'A' ? readInteger(record.address) : roadCAddress(record, tagId);
  if (address === undefined) return { refused: 'control.noAddress' };
  const target = registerFor(address, tagType);
  if ('readOnly' in target) return { refused: 'control.readOnlyAddress' };
  const endpoint = modbusEndpoint(record, comm, road === 'A' && typeInUse(comm) === 'tcp');
  return { road, endpoint, register: target.register, fc: target.fc, dataType: dataTypeOf(record) };
}

export class ControlWriter {
  private readonly burst = new BurstLimiter();
  private readonly api: ControlApi;
  private readonly turns = new Map<string, Promise<void>>();

  constructor(private readonly deps: ControlWriteDeps) {
    this.api = controlApi(deps.invoke, deps.http);
  }

  // Writes of one tag go out in the order they were asked, each after the answer to the one
  // before: sent side by side they could land in any order and leave the device on an older value.
  private takeTurn(key: string): { ready: Promise<void>; done: () => void } {
    const before = this.turns.get(key) ?? Promise.resolve();
    let done = () => {};
    const mine = new Promise<void>((resolve) => (done = resolve));
    const tail = before.then(() => mine);
    this.turns.set(key, tail);
    void tail.then(() => {
      if (this.turns.get(key) === tail) this.turns.delete(key);
    });
    return { ready: before, done };
  }

  async controlWrite(tagType: string, tagId: string, value: unknown, meta?: ComponentMeta): Promise<WriteOutcome> {
    const turn = this.takeTurn(controlKey(tagType, tagId));
    try {
      return await this.write(tagType, tagId, value, turn.ready, meta);
    } finally {
      turn.done();
    }
  }

  private async write(tagType: string, tagId: string, value: unknown, turn: Promise<void>, meta?: ComponentMeta): Promise<WriteOutcome> {
    const d = this.deps;
    const key = controlKey(tagType, tagId);
    const refused = d.refusal ? await d.refusal() : null;
    if (refused) {
      d.toast.error(refused);
      return 'refused';
    }
    if (!this.burst.admit(key, d.now())) {
      d.toast.error(d.text('control.burstBlocked'));
      d.recordControlLog({ tag: key, value: String(value), ...kControlBlocked });
      return 'refused';
    }
    // A set-point entry that asked with its own countdown is not asked twice.
    const asked = meta?.approved === true;
    if (!asked && needsApproval(d.isDesktop, tagType) && !(await d.confirm(key, value, approvalTarget(d.store, tagType, tagId, meta)))) {
      d.recordControlLog({ tag: key, value: String(value), ...kControlCancelled });
      return 'refused';
    }

    let release = () => {};
    try {
      const existing = recordOf(d.store.nested, tagType, tagId);
      const record: TagRecord = existing ?? {};
      const comm = d.comm();
      const chosen = plan(d.isDesktop, tagType, tagId, record, comm);
      // Refused before anything is shown, so the screen never flashes a value that is not sent.
      if ('refused' in chosen) {
        d.toast.error(d.text(chosen.refused));
        return 'refused';
      }

      const locks = (d.store.locks ??= {});
      const lock = { value, expiresAt: d.now() + lockTimeMs(comm) };
      locks[tagId] = lock;
      (d.store.values ??= {})[tagId] = normalizeValue(value) ?? (value as number);
      // A copy, never the record itself: the poller keeps the back end's records and puts them
      // back when the lock ends.
      if (existing) d.store.nested![tagType]![tagId] = { ...existing, value };
      d.tagsUpdated();
      // Only this write's own lock: a later write of the same tag keeps its value on screen.
      release = () => endHold(d.store, tagId, lock);

      const written = chosen.road === 'B' ? writeValue(value, meta, record, false) : deviceValue(value, meta, record);
      // Shown at once above; sent only once the earlier writes of this tag have their answers.
      await turn;
      switch (chosen.road) {
        case 'A':
          return await this.roadA(key, tagId, chosen, written, meta, release);
        case 'B':
          return await this.roadB(tagType, tagId, written, meta, release);
        case 'C':
          return await this.roadC(tagType, tagId, chosen, written, meta, release);
      }
    } catch {
      release();
      d.poll();
      d.toast.error(d.text('control.systemError'));
      return 'failed';
    }
  }

  private async roadA(
    key: string,
    tagId: string,
    target: { endpoint: ModbusEndpoint; register: number; fc: 5 | 6; dataType?: string },
    written: unknown,
    meta: ComponentMeta | undefined,
    release: () => void,
  ): Promise<WriteOutcome> {
    const d = this.deps;
    const log = (status: string, message: string, value: unknown = written) =>
      d.recordControlLog({ tag: key, action: kModbusWriteAction, value: value as string | number, status, message });
    let answer: unknown;
    try {
      answer = await this.api.writeNativeModbus(target.endpoint.port, target.endpoint.slaveId, target.fc, target.register, asNumber(written), {
        dataType: target.dataType,
        tag: tagId,
      });
    } catch (error) {
      release();
      d.poll();
      const text = errorText(error);
      const reason = text.includes('timed out') ? d.text('control.engineTimeout') : text;
      d.toast.error(fillText(d.text('control.hardwareFailed'), { reason }));
      log('warning', kModbusHardwareError + reason);
      return 'failed';
    }
    // The back end answers with the value the device now holds (an integer register's rounded).
    if (answer === true || (typeof answer === 'number' && Number.isFinite(answer))) {
      const held = typeof answer === 'number' ? answer : written;
      d.toast.success(successText(held, meta, d.text('control.hardwareSuccess')));
      log('normal', kModbusWriteSuccess, held);
      d.setTimeout(d.poll, kPollAfterWriteMs);
      return 'written';
    }
    release();
    d.poll();
    d.toast.error(d.text('control.hardwareNoAnswer'));
    log('warning', kModbusNoResponse);
    return 'failed';
  }

  private async roadB(tagType: string, tagId: string, written: unknown, meta: ComponentMeta | undefined, release: () => void): Promise<WriteOutcome> {
    const d = this.deps;
    let reply: StatusReply;
    let httpStatus: number | undefined;
    try {
      reply = await this.api.control({ type: tagType, id: tagId, value: written }, d.currentUser() || 'unknown');
    } catch (error) {
      // A refusal with an HTTP status is an answer too; anything else is not.
      if (!(error instanceof HttpError)) throw error;
      reply = { status: 'error', message: error.message };
      httpStatus = error.httpStatus;
    }
    if (isSuccess(reply)) {
      d.toast.success(successText(written, meta, d.text('control.feedbackSuccess')));
      d.poll();
      return 'written';
    }
    release();
    d.poll();
    const reason = typeof reply?.message === 'string' && reply.message !== '' ? reply.message : d.text('control.noAnswer');
    // Not a communication problem: the account or the web server may not write.
    d.toast.error(serverRefusal(httpStatus, reason, d.text, d.currentUser() || '') ?? fillText(d.text('control.failed'), { reason }));
    return 'failed';
  }

  private async roadC(
    tagType: string,
    tagId: string,
    target: { endpoint: ModbusEndpoint; register: number; fc: 5 | 6; dataType?: string },
    written: unknown,
    meta: ComponentMeta | undefined,
    release: () => void,
  ): Promise<WriteOutcome> {
    const d = this.deps;
    const { port, slaveId } = target.endpoint;
    let failure: string | undefined;
    try {
      const typed = target.dataType === undefined ? {} : { dataType: target.dataType };
      const reply = await this.api.rtuWrite({ port, fc: target.fc, address: target.register, value: written, slaveId, ...typed, tag: tagId });
      if (reply.success !== true) failure = typeof reply.message === 'string' && reply.message !== '' ? reply.message : d.text('control.noAnswer');
    } catch (error) {
      failure = errorText(error);
    }
    if (failure !== undefined) {
      release();
      d.poll();
      d.toast.error(fillText(d.text('control.rtuFailed'), { reason: failure }));
      return 'failed';
    }

    let fedBack: unknown = written;
    try {
      const readFc = target.fc === 6 ? 3 : 1;
      const read = await this.api.rtuRead({ port, fc: readFc, startAddress: target.register, count: 1, slaveId });
      if (read.success !== false && Array.isArray(read.data) && read.data.length > 0) {
        fedBack = readFc === 1 ? (read.data[0] ? 1 : 0) : read.data[0];
      }
    } catch {
      // The device took the write; without a read-back the sent value stands.
    }
    const user = d.currentUser() || 'unknown';
    await this.api.controlFeedback({ type: tagType, id: tagId, value: fedBack }, user);
    d.toast.success(successText(fedBack, meta, d.text('control.feedbackSuccess')));
    d.poll();
    return 'written';
  }
}
