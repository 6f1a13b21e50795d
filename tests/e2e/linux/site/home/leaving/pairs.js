// Two slow requests at a time, a fetch and an XMLHttpRequest, each answered after three seconds;
// when both are done the next pair starts.
const report = (query) => fetch("/__report?" + query, { cache: "no-store" });
let round = 0;
const pair = () => {
  round += 1;
  const name = (kind) => kind + "-" + round;
  const fetched = fetch("/slow/?" + name("fetch"), { cache: "no-store" }).then((r) => r.text())
    .then(() => report("done=" + name("fetch")));
  const sent = new Promise((resolve) => {
    const request = new XMLHttpRequest();
    request.open("GET", "/slow/?" + name("xhr"));
    request.onload = () => resolve(report("done=" + name("xhr")));
    request.send();
  });
  report("started=" + round);
  Promise.all([fetched, sent]).then(pair);
};
addEventListener("load", () => {
  report("load=" + encodeURIComponent(location.href));
  pair();
});
