# Tool benchmarks.
