// Put into every frame of the page before the page's own scripts run: takes away what
// could reach the network without a request the engine's interceptor sees (WebRTC's peer
// connections send UDP straight from the renderer).
(function () {
  ['RTCPeerConnection', 'webkitRTCPeerConnection', 'RTCIceTransport', 'RTCDataChannel'].forEach(function (name) {
    try { delete window[name]; } catch (e) {}
    if (name in window) try { Object.defineProperty(window, name, { value: undefined }); } catch (e) {}
  });
})();
