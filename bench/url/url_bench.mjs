// Times parse-and-href with Node.js's URL class over the same corpus as url-parse-throughput:
// the whole file in memory, one warm-up pass, then passes for at least a second.
import { readFileSync } from "node:fs";

const lines = readFileSync(process.argv[2], "utf8")
  .split("\n")
  .filter((line) => line.length > 0)
  .map((line) => {
    const tab = line.indexOf("\t");
    return tab < 0 ? { input: line, base: undefined } : { input: line.slice(0, tab), base: line.slice(tab + 1) };
  });
const bytes = lines.reduce((sum, line) => sum + Buffer.byteLength(line.input), 0);

function pass() {
  let total = 0;
  for (const { input, base } of lines) {
    try {
      total += new URL(input, base).href.length;
    } catch {
      // a failure, as the URL Standard's parser reports it
    }
  }
  return total;
}

const hrefBytes = pass();
let checksum = 0;
let passes = 0;
const start = process.hrtime.bigint();
let elapsed = 0n;
do {
  checksum += pass();
  passes += 1;
  elapsed = process.hrtime.bigint() - start;
} while (elapsed < 1_000_000_000n);

const ns = Number(elapsed);
console.log(
  JSON.stringify({
    addresses: lines.length,
    bytes,
    href_bytes: hrefBytes,
    ns_per_address: ns / (lines.length * passes),
    mb_per_s: ((bytes * passes) / ns) * 1e3,
    checksum,
  }),
);
