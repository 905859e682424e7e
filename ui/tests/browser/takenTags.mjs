// What the page's tag store was handed, seen from the test: each answer of the poller's worker
// (the whole list first, then the records that changed) and each list the page fetched itself.
// An answer is recorded in a task after the one that handed it over, so once it shows here the
// page's own handling of it (store, change listeners) has run.

export async function recordTakenTags(page) {
  await page.addInitScript(() => {
    window.__testTaken = [];
    // A task of its own that no installed test clock holds back.
    const later = (run) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => run();
      channel.port2.postMessage(null);
    };
    const record = (tags) => later(() => window.__testTaken.push(tags));
    const NativeWorker = window.Worker;
    window.Worker = class extends NativeWorker {
      constructor(url, options) {
        super(url, options);
        // Added before the page sets its handler, so it runs first, in the same task.
        if (options?.name === 'dataWorker') {
          this.addEventListener('message', (event) => {
            const { type, payload } = event.data ?? {};
            if (type === 'data') record(JSON.parse(payload));
            else if (type === 'delta') record(JSON.parse(payload).changed);
          });
        }
      }
    };
    const nativeFetch = window.fetch;
    // The poller's own fetch (a GET that asks past caches); the screens' reads of the list go
    // through the API client, which names its method.
    window.fetch = async (...args) => {
      const [resource, init] = args;
      const reply = await nativeFetch(...args);
      if (String(resource).endsWith('/tags?all=true') && init?.method === undefined && init?.headers?.['Cache-Control'] === 'no-cache') {
        const json = reply.json.bind(reply);
        // The page's own continuation (the value rule, the store) runs in microtasks after this,
        // before the recording task; the list is copied then, as the store took it.
        reply.json = () => json().then((tags) => (later(() => window.__testTaken.push(structuredClone(tags))), tags));
      }
      return reply;
    };
  });
}

// Resolves once the page has taken an answer holding record `id`, with the value `want` when one
// is given (a number is compared as a number, so '65' and 65 agree).
export async function tookRecord(page, id, want) {
  await page.waitForFunction(
    ([key, value]) => {
      const matches = (record) => value === undefined || (typeof value === 'number' ? Number(record?.value) === value : record?.value === value);
      return (window.__testTaken ?? []).some((tags) => Object.values(tags ?? {}).some((group) => group && Object.hasOwn(group, key) && matches(group[key])));
    },
    [id, want],
  );
}
