#!/bin/sh
# Runs a program of the ARM build. A Cortex-A9 has no divide instruction and no fused multiply-add,
# like the oldest phones we serve.
exec qemu-arm -cpu cortex-a9 -L /usr/arm-linux-gnueabihf "$@"
