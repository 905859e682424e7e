// Starts the real application for a browser test: its own HOME, the web server on a port the
// kernel picks, the loopback API likewise, and the project database seeded through sqlite3.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync, createReadStream, statSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { deadline, kHangMs } from './deadline.mjs';

const kListening = /\[(Engine|Web Server)\] listening on ([0-9.]+):(\d+)/;

export function findBinary() {
  const candidates = [process.env.TAVRIX_BINARY, path.resolve(import.meta.dirname, '../../../build/tavrix')].filter(Boolean);
  const found = candidates.find((c) => existsSync(c));
  if (!found) throw new Error(`tavrix binary not found (tried ${candidates.join(', ')}); set TAVRIX_BINARY`);
  return found;
}

export function sql(dbPath, statement) {
  // A lock the application holds is waited for as any other wait.
  return execFileSync('sqlite3', ['-cmd', `.timeout ${deadline()}`, dbPath, statement], { encoding: 'utf8' });
}

async function waitFor(check, what, boundMs = kHangMs) {
  const until = Date.now() + deadline(boundMs);
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png', '.svg': 'image/svg+xml', '.json': 'application/json' };

// Serves a folder, and /api/ by passing it to the loopback API (only used when the application
// does not serve the front end itself). Behind it the page's requests are the server's own: the
// page's Origin (this server) stays here, as the loopback API refuses every origin but the
// desktop window's.
export function staticServer(root, apiPort) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    if (apiPort && url.pathname.startsWith('/api/')) {
      const { origin: _origin, ...headers } = req.headers;
      const upstream = http.request(
        { host: '127.0.0.1', port: apiPort, path: req.url, method: req.method, headers: { ...headers, host: `127.0.0.1:${apiPort}` } },
        (reply) => {
          res.writeHead(reply.statusCode ?? 502, reply.headers);
          reply.pipe(res);
        },
      );
      upstream.on('error', () => res.destroy());
      req.pipe(upstream);
      return;
    }
    let file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(root) || !existsSync(file) || statSync(file).isDirectory()) file = path.join(root, 'index.html');
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, port: server.address().port })));
}

export async function startBackend({ tags = [], allowControl = false } = {}) {
  const binary = findBinary();
  const home = mkdtempSync(path.join(tmpdir(), 'tavrix-ui-'));
  const dataDir = path.join(home, 'Documents/Tavrix/data');
  mkdirSync(dataDir, { recursive: true });
  // Web server on at start, on a port the kernel picks, control from the browser off unless asked.
  writeFileSync(path.join(dataDir, 'web_auto_start.txt'), `true:0:${allowControl}`);
  const env = { ...process.env };
  for (const key of Object.keys(env)) if (/^(XDG_|TAVRIX_)/.test(key) || key === 'DISPLAY' || key === 'WAYLAND_DISPLAY') delete env[key];
  Object.assign(env, {
    HOME: home,
    XDG_DATA_HOME: path.join(home, '.local/share'),
    XDG_STATE_HOME: path.join(home, '.local/state'),
    XDG_CONFIG_HOME: path.join(home, '.config'),
    TAVRIX_API_PORT: '0',
    TAVRIX_MOBILE_PORT: '0',
    TAVRIX_LOG: 'info',
  });
  const child = spawn(binary, ['--child'], { env, cwd: home, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  const ports = {};
  const onData = (chunk) => {
    output += chunk;
    for (const line of output.split('\n')) {
      const m = kListening.exec(line);
      if (m) ports[m[1]] = Number(m[3]);
    }
  };
  child.stdout.on('data', onData);
  child.stderr.on('data', onData);
  let exited = null;
  child.on('exit', (code, signal) => (exited = code ?? signal));

  const stop = async () => {
    if (exited === null) {
      child.kill('SIGTERM');
      await waitFor(() => exited !== null, 'the application to stop', 15000).catch(() => child.kill('SIGKILL'));
    }
    if (proxy) proxy.server.close();
    rmSync(home, { recursive: true, force: true });
  };
  let proxy = null;
  try {
    const apiPort = await waitFor(() => {
      if (exited !== null) throw new Error(`application ended (${exited}):\n${output}`);
      return ports.Engine;
    }, 'the loopback API').catch((error) => {
      // What the application said so far tells where its start stopped.
      throw new Error(`${error.message}; the application said:\n${output}`);
    });
    const dbPath = path.join(home, '.local/share/com.tavrix.scada/data/default_project/scada.db');
    await waitFor(() => existsSync(dbPath), 'the project database');
    for (const t of tags) {
      const cols = Object.keys(t);
      const vals = cols.map((c) => (t[c] === null ? 'NULL' : `'${String(t[c]).replaceAll("'", "''")}'`));
      sql(dbPath, `INSERT INTO tags (${cols.join(', ')}) VALUES (${vals.join(', ')});`);
    }
    let webPort = ports['Web Server'];
    let servedBy = 'web server';
    if (!webPort) {
      // The application does not start its web server yet: serve the same folder beside it.
      proxy = await staticServer(path.join(path.dirname(binary), 'dist_ui'), apiPort);
      webPort = proxy.port;
      servedBy = 'test static server in front of the loopback API';
    }
    // The web server answers the API only within a session: log in as the initial administrator.
    let token;
    if (!proxy) {
      const credentials = readFileSync(path.join(home, '.local/share/com.tavrix.scada/initial-credentials.txt'), 'utf8');
      const password = /\(user "admin"\): (.*)/.exec(credentials)?.[1];
      const reply = await fetch(`http://127.0.0.1:${webPort}/api/login`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ userId: 'admin', password }),
      });
      token = (await reply.json()).token;
      if (!token) throw new Error(`login on the web server failed (${reply.status})`);
    }
    return { home, apiPort, webPort, dbPath, servedBy, token, output: () => output, stop, baseUrl: `http://127.0.0.1:${webPort}/` };
  } catch (error) {
    await stop();
    throw error;
  }
}
