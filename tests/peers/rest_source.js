#!/usr/bin/node
// A scripted REST/SSE source for the device tests, on an ephemeral loopback port.
//
//   node rest_source.js SCENARIO_JSON [CERT_PEM KEY_PEM]
//
// With a certificate and key it serves HTTPS instead of HTTP.
// SCENARIO_JSON maps a path to one answer, or to a list of answers taken connection by
// connection (the last one repeats):
//   {"/api/tags": {"status": 200, "headers": {...}, "chunks": ["text", {"hex": "e2 82"}, {"fill": n}],
//                  "gap_ms": 20, "end": "end" | "close" | "hold" | "silent"}}
// "end" finishes the answer, "close" drops the connection mid-answer, "hold" keeps the stream
// open for pushes, "silent" never answers at all. POST /_push?path=P with a body writes the body
// to every held stream of P. Every request is printed as "REQ {method, url, headers}"; the port
// as "PORT <n>" once listening.
const fs = require('fs');
const http = require('http');
const https = require('https');

const scenario = JSON.parse(process.argv[2] || '{}');
const seen = {};
const held = {};

function bytes(chunk) {
  if (typeof chunk === 'string') return Buffer.from(chunk, 'utf8');
  if (chunk.fill !== undefined) return Buffer.alloc(chunk.fill, ' ');
  return Buffer.from(chunk.hex.replace(/\s+/g, ''), 'hex');
}

const handler = (req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  if (req.method === 'POST' && url.pathname === '/_push') {
    const body = [];
    req.on('data', (d) => body.push(d));
    req.on('end', () => {
      const streams = held[url.searchParams.get('path')] || [];
      for (const s of streams) s.write(Buffer.concat(body));
      const text = String(streams.length);
      res.writeHead(200, {'Content-Type': 'text/plain', 'Content-Length': Buffer.byteLength(text)});
      res.end(text);
    });
    return;
  }
  console.log('REQ ' + JSON.stringify({method: req.method, url: req.url, headers: req.headers}));
  let answer = scenario[url.pathname];
  if (answer === undefined) {
    res.writeHead(404, {'Content-Type': 'application/json'});
    res.end('{"message":"no such path"}');
    return;
  }
  if (Array.isArray(answer)) {
    const n = seen[url.pathname] || 0;
    seen[url.pathname] = n + 1;
    answer = answer[Math.min(n, answer.length - 1)];
  }
  if (answer.end === 'silent') return;
  res.writeHead(answer.status || 200, answer.headers || {'Content-Type': 'application/json'});
  if (typeof res.flushHeaders === 'function') res.flushHeaders();
  const chunks = (answer.chunks || []).map(bytes);
  const gap = answer.gap_ms || 10;
  let i = 0;
  const next = () => {
    if (i < chunks.length) {
      res.write(chunks[i++]);
      setTimeout(next, gap);
      return;
    }
    if (answer.end === 'close') {
      res.socket.destroy();
    } else if (answer.end === 'hold') {
      (held[url.pathname] = held[url.pathname] || []).push(res);
      console.log('HELD ' + url.pathname);
    } else {
      res.end();
    }
  };
  next();
};

const server = process.argv[3]
  ? https.createServer({cert: fs.readFileSync(process.argv[3]), key: fs.readFileSync(process.argv[4])}, handler)
  : http.createServer(handler);
server.listen(0, '127.0.0.1', () => console.log('PORT ' + server.address().port));
process.on('SIGTERM', () => process.exit(0));
