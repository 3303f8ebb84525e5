#!/usr/bin/python3
"""WebSocket test peer over TLS on 127.0.0.1, for the realtime link tests.

Usage: ws_tls_server.py CERT KEY. Prints "PORT <n>" once listening. Every connection is
greeted with {"ch": "hello", "n": <connection number>, "path": <request path>}. A text message
{"cmd": "drop"} drops the connection without a close frame, {"cmd": "close"} closes it
properly, {"cmd": "ping", "data": X} pings with payload X and answers {"ch": "pong-ok", "data": X}
once the pong is in; anything else that parses comes back as {"ch": "echo", "got": <value>}.
Exits when its standard input ends, so it never outlives the test that started it.
"""
import asyncio
import json
import os
import ssl
import sys
import logging
import threading

import websockets


def exit_when_stdin_ends():
    sys.stdin.read()
    os._exit(0)


async def main():
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(sys.argv[1], sys.argv[2])
    count = 0

    async def handler(ws, path=None):
        nonlocal count
        count += 1
        await ws.send(json.dumps({"ch": "hello", "n": count, "path": ws.path}))
        async for msg in ws:
            if isinstance(msg, bytes):
                continue
            try:
                obj = json.loads(msg)
            except ValueError:
                continue
            cmd = obj.get("cmd") if isinstance(obj, dict) else None
            if cmd == "drop":
                ws.transport.abort()
                return
            if cmd == "close":
                await ws.close()
                return
            if cmd == "ping":
                data = str(obj.get("data", ""))
                waiter = await ws.ping(data.encode())
                await asyncio.wait_for(waiter, 10)
                await ws.send(json.dumps({"ch": "pong-ok", "data": data}))
                continue
            await ws.send(json.dumps({"ch": "echo", "got": obj}))

    async with websockets.serve(handler, "127.0.0.1", 0, ssl=ctx, ping_interval=None,
                                max_size=2**24) as server:
        port = server.sockets[0].getsockname()[1]
        print(f"PORT {port}", flush=True)
        await asyncio.Future()


logging.getLogger("websockets").setLevel(logging.CRITICAL)
threading.Thread(target=exit_when_stdin_ends, daemon=True).start()
asyncio.run(main())
