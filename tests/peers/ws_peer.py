#!/usr/bin/env python3
"""WebSocket client for the tag feed tests.

Usage: ws_peer.py URL COUNT [AUTHORIZATION]
Prints "open" once connected, then one line per text message received ("<seconds since open>
<message>"), and "closed" when the server ends the session, until COUNT messages have arrived.
"""
import asyncio
import sys
import time

import websockets


async def main(url, count, authorization):
    headers = [("Authorization", authorization)] if authorization else []
    try:
        ws = await websockets.connect(url, extra_headers=headers, max_size=None, compression=None,
                                      ping_interval=None, close_timeout=0.2)
    except websockets.exceptions.InvalidStatusCode as e:
        print(f"refused {e.status_code}", flush=True)
        return
    print("open", flush=True)
    start = time.monotonic()
    try:
        for _ in range(count):
            message = await ws.recv()
            print(f"{time.monotonic() - start:.3f} {message}", flush=True)
    except websockets.exceptions.ConnectionClosed:
        print("closed", flush=True)
        return
    ws.transport.abort()


if __name__ == "__main__":
    asyncio.run(main(sys.argv[1], int(sys.argv[2]), sys.argv[3] if len(sys.argv) > 3 else None))
