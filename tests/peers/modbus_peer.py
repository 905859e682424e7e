#!/usr/bin/python3
"""A Modbus slave for the engine's tests: Modbus TCP on an ephemeral loopback port, or RTU on a
serial device (one end of a socat pty pair). Every write the slave receives is printed as
"SET <fc> <address> <values...>" so the test sees what reached the device.

  modbus_peer.py tcp [--host ADDRESS] [--port N] [--preset JSON]
  modbus_peer.py rtu DEVICE [--baud N] [--parity N|E|O] [--bytesize N] [--stopbits N] [--preset JSON]

--preset: {"hr": {"0": 16712}, "ir": {...}, "co": {"3": 1}, "di": {...}}, and optionally
  "holes": {"hr": [[100, 199]]}: addresses the slave does not have (a read touching one is refused)
TCP prints "PORT <n>" once listening; RTU prints "READY" once the device is open.
"""
import argparse
import asyncio
import json
import sys

from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext, ModbusSparseDataBlock)
from pymodbus.framer.rtu_framer import ModbusRtuFramer
from pymodbus.server.async_io import ModbusSerialServer, ModbusTcpServer

SIZE = 200


class LoggingSlave(ModbusSlaveContext):
    def setValues(self, fc_as_hex, address, values):  # noqa: N802 (pymodbus name)
        print("SET %d %d %s" % (fc_as_hex, address, " ".join(str(int(v)) for v in values)), flush=True)
        super().setValues(fc_as_hex, address, values)


def build_context(preset):
    def block(name):
        values = [0] * SIZE
        for addr, value in preset.get(name, {}).items():
            values[int(addr)] = int(value)
        holes = preset.get("holes", {}).get(name, [])
        if not holes:
            return ModbusSequentialDataBlock(0, values)
        missing = set()
        for low, high in holes:
            missing.update(range(int(low), int(high) + 1))
        return ModbusSparseDataBlock({a: v for a, v in enumerate(values) if a not in missing})

    slave = LoggingSlave(di=block("di"), co=block("co"), hr=block("hr"), ir=block("ir"), zero_mode=True)
    return ModbusServerContext(slaves=slave, single=True)


async def run_tcp(context, args):
    server = ModbusTcpServer(context, address=(args.host, args.port), allow_reuse_address=True)
    task = asyncio.create_task(server.serve_forever())
    await server.serving
    print("PORT %d" % server.server.sockets[0].getsockname()[1], flush=True)
    await task


async def run_rtu(context, args):
    server = ModbusSerialServer(context, framer=ModbusRtuFramer, port=args.device, baudrate=args.baud,
                                parity=args.parity, bytesize=args.bytesize, stopbits=args.stopbits,
                                timeout=0.005)
    await server.start()
    print("READY", flush=True)
    await server.serve_forever()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["tcp", "rtu"])
    parser.add_argument("device", nargs="?")
    parser.add_argument("--baud", type=int, default=9600)
    parser.add_argument("--parity", default="N")
    parser.add_argument("--bytesize", type=int, default=8)
    parser.add_argument("--stopbits", type=int, default=1)
    parser.add_argument("--preset", default="{}")
    # Several slaves on one TCP port: each on its own loopback address.
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    context = build_context(json.loads(args.preset))
    if args.mode == "tcp":
        asyncio.run(run_tcp(context, args))
    else:
        asyncio.run(run_rtu(context, args))


if __name__ == "__main__":
    sys.exit(main())
