#!/usr/bin/python3
"""PyTorch side of kova_bench: trains an I-H-O sigmoid network (float32, plain SGD with
momentum, one full-batch step per epoch, MSE loss) on the data kova_bench wrote, and prints
the connection updates per second (weights including biases x patterns x epochs / seconds),
the best of five runs of about the given time each.

Usage: torch_bench.py I-H-O PATS DATAFILE THREADS SECONDS
       torch_bench.py --blas      (prints the BLAS library the process loaded)
DATAFILE holds PATS x I inputs then PATS x O targets as float32. Run with OPENBLAS_NUM_THREADS
set to THREADS; kova_bench does that.
"""
import sys
import time

import numpy as np
import torch


def loaded_blas():
    x = torch.ones(64, 64)
    (x @ x).sum().item()
    libs = set()
    with open("/proc/self/maps") as maps:
        for line in maps:
            path = line.split()[-1]
            if "blas" in path.lower() or "mkl" in path.lower():
                libs.add(path)
    return ", ".join(sorted(libs)) or "none found"


def main():
    if sys.argv[1] == "--blas":
        print(loaded_blas())
        return
    shape = [int(v) for v in sys.argv[1].split("-")]
    pats, path, threads, seconds = int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), float(sys.argv[5])
    torch.set_num_threads(threads)
    n_in, n_hid, n_out = shape
    raw = np.fromfile(path, dtype=np.float32)
    x = torch.from_numpy(raw[: pats * n_in].reshape(pats, n_in).copy())
    y = torch.from_numpy(raw[pats * n_in : pats * (n_in + n_out)].reshape(pats, n_out).copy())
    torch.manual_seed(1)
    model = torch.nn.Sequential(
        torch.nn.Linear(n_in, n_hid), torch.nn.Sigmoid(), torch.nn.Linear(n_hid, n_out), torch.nn.Sigmoid()
    )
    opt = torch.optim.SGD(model.parameters(), lr=0.01, momentum=0.8)
    loss_fn = torch.nn.MSELoss()
    weights = sum(p.numel() for p in model.parameters())

    def train(epochs):
        start = time.perf_counter()
        for _ in range(epochs):
            opt.zero_grad(set_to_none=False)
            loss = loss_fn(model(x), y)
            loss.backward()
            opt.step()
        return time.perf_counter() - start

    train(3)  # warm-up: first calls allocate and pick kernels
    trial = train(3) / 3
    epochs = max(1, int(seconds / max(trial, 1e-6)))
    best = min(train(epochs) for _ in range(5))
    print(f"{weights * pats * epochs / best:.1f}")


if __name__ == "__main__":
    main()
