// A stand-in for an outside service on loopback (cloud catalogue, installer store): answers by a
// table the test changes, records every request, and allows the page's origin by CORS.
import http from 'node:http';
import { chmodSync, existsSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

export async function outsideService(routes) {
  const requests = [];
  const server = http.createServer((req, res) => {
    let body = '';
    req.on('data', (chunk) => (body += chunk));
    req.on('end', () => {
      const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': 'Content-Type', 'Access-Control-Allow-Methods': 'GET, POST' };
      if (req.method === 'OPTIONS') {
        res.writeHead(204, cors);
        res.end();
        return;
      }
      requests.push({ method: req.method, url: req.url, body });
      const answer = routes[`${req.method} ${req.url.split('?')[0]}`];
      const [status, payload] = answer ? answer(body) : [404, { error: 'no route' }];
      res.writeHead(status, { ...cors, 'Content-Type': typeof payload === 'string' ? 'text/plain' : 'application/json' });
      res.end(typeof payload === 'string' ? payload : JSON.stringify(payload));
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}`;
  return { base, requests, routes, close: () => new Promise((resolve) => server.close(resolve)) };
}

// Adds installation settings to the running application's install.json (it reads the file on
// every use), keeping the password hashes its first start wrote there.
export function setInstallSettings(home, settings) {
  const file = path.join(home, '.local/share/com.tavrix.scada/install.json');
  const current = existsSync(file) ? JSON.parse(readFileSync(file, 'utf8')) : {};
  writeFileSync(file, JSON.stringify({ ...current, ...settings }, null, 2));
  chmodSync(file, 0o600);
}
