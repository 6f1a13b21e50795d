// Runs in the window's own document only, in a world of its own, before the page's scripts: its
// listeners are the first of all on the window, in the capture phase, so that nothing of the page
// (a listener that stops the event, a closed shadow root, an SVG link, an address changed while the
// event runs) keeps it from seeing a click or a submission. It tells that one is under way and, after
// the navigation that the event's default action schedules, that it is over; the program takes a
// followed link or form of that moment for the document's own. A link or form that names another
// frame, a new window or a download is not the page's move.
(() => {
  const tell = (what) => window.webkit.messageHandlers.taviqMoves.postMessage(what);
  const movesPage = (target) => {
    const base = document.querySelector("base[target]");
    const name = (target || (base ? base.getAttribute("target") : "") || "").toLowerCase();
    return name === "" || name === "_self" || name === "_top" || name === "_parent";
  };
  const isLink = (node) =>
    (node instanceof HTMLAnchorElement || node instanceof HTMLAreaElement || node instanceof SVGAElement) &&
    (node.hasAttribute("href") || node.hasAttribute("xlink:href"));
  // A form's submission is scheduled after its event, so the end is told a turn later still.
  const underWay = (event) => {
    tell(event.isTrusted ? "user" : "script");
    setTimeout(() => setTimeout(() => tell("over")));
  };
  for (const type of ["click", "auxclick"]) {
    addEventListener(type, (event) => {
      const link = event.composedPath().find(isLink);
      if (!link || (!link.hasAttribute("download") && movesPage(link.getAttribute("target"))))
        underWay(event);
    }, true);
  }
  addEventListener("submit", (event) => {
    const form = event.target;
    const submitter = event.submitter;
    const target = submitter && submitter.hasAttribute("formtarget") ? submitter.getAttribute("formtarget")
                                                                     : form.getAttribute("target");
    if (form instanceof HTMLFormElement && movesPage(target))
      underWay(event);
  }, true);
})();
