// The page's timers, run here rather than on the page: a page's timers are stretched to at least 4 ms once
// each is set from the one before (the module's waits chain that way), and a hidden page's run only once a
// second, which would stretch an update running behind another tab or app from seconds to many minutes.
// This worker's timers are set from its messages, never from one another, and the browser does not throttle
// them when the page is hidden. A message { id, ms } sets a timer, which answers its id when it ends.
onmessage = ({ data: { id, ms } }) => {
  setTimeout(() => postMessage(id), ms);
};
